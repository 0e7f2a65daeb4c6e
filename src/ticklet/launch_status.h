// What macOS launch-services status codes mean to the user. Plain logic,
// kept apart from the Apple calls so it builds and is tested everywhere.
#pragma once

#include <optional>
#include <string>

/// nullopt for success (0), else the error message for the status.
std::optional<std::string> launch_status_message(int status);
