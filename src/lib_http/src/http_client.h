// Placeholder header for the HTTP client library.
#pragma once
