// Opening a URL in the user's default web browser. One interface, one file
// per platform: browser_opener_linux.cc (xdg-open) and
// browser_opener_macos.cc (launch services). The launch is asynchronous:
// success means the system accepted the request, not that a page loaded.
#pragma once

#include <string>
#include <string_view>

#include "result.h"

/// Opens `url` in the default browser. The URL is first serialised the way
/// a browser would parse it (see url_for_browser).
Result<void> open_in_browser(std::string_view url);

/// The URL as a browser's URL parser serialises it: characters that may not
/// stand in a path, query or fragment are percent-encoded, and "." and ".."
/// path segments are resolved. Expects an absolute http(s) URL.
std::string url_for_browser(std::string_view url);
