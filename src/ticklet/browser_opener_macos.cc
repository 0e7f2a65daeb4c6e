// The macOS browser opener: ask launch services for the default "https"
// handler (falling back to Safari, with an error line, when there is none)
// and launch it asynchronously with the URL.
#include <CoreFoundation/CoreFoundation.h>
#include <CoreServices/CoreServices.h>

#include <string>

#include "browser_opener.h"
#include "launch_status.h"
#include "logger.h"

namespace {

// A null error gives "unknown error". Otherwise the copied description is converted into a
// 1024-byte buffer that already holds "unknown error" in case no description comes back.
std::string describe(CFErrorRef error) {
  if (error == nullptr) return "unknown error";
  CFStringRef text = CFErrorCopyDescription(error);
  char buffer[1024] = "unknown error";
  if (text != nullptr) {
    CFStringGetCString(text, buffer, sizeof buffer, kCFStringEncodingUTF8);
    // The description comes from a Copy call, so it is owned here and must be released once
    // converted.
    CFRelease(text);
  }
  return buffer;
}

}  // namespace

Result<void> open_in_browser(std::string_view url) {
  const std::string address = url_for_browser(url);
  // The URL is built from the serialised bytes, not from the raw argument. A null result ends the
  // call before anything else has been allocated.
  CFURLRef target =
      CFURLCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(address.data()),
                           static_cast<CFIndex>(address.size()), kCFStringEncodingUTF8, nullptr);
  if (target == nullptr) return ErrorChain("failed to create CFURL");

  CFURLRef probe = CFURLCreateWithString(nullptr, CFSTR("https://"), nullptr);
  CFErrorRef lookup_error = nullptr;
  CFURLRef browser = LSCopyDefaultApplicationURLForURL(probe, kLSRolesAll, &lookup_error);
  CFRelease(probe);
  if (browser == nullptr) {
    log(Level::Error, "failed to get default browser: " + describe(lookup_error));
    // The lookup error is set only on some failures, so it is released only when present.
    if (lookup_error != nullptr) CFRelease(lookup_error);
    browser = CFURLCreateWithFileSystemPath(nullptr, CFSTR("/Applications/Safari.app"),
                                            kCFURLPOSIXPathStyle, true);
  }

  // The array callbacks retain the target, which is why the target can be released after the items
  // below.
  CFArrayRef items =
      CFArrayCreate(nullptr, reinterpret_cast<const void**>(&target), 1, &kCFTypeArrayCallBacks);
  LSLaunchURLSpec launch = {};
  launch.appURL = browser;
  launch.itemURLs = items;
  // An asynchronous launch returns once the request is accepted, not when the page loads.
  launch.launchFlags = kLSLaunchAsync;
  OSStatus status = LSOpenFromURLSpec(&launch, nullptr);
  CFRelease(items);
  CFRelease(browser);
  CFRelease(target);

  // A status of 0 maps to no message and so to success, while any other status becomes the error
  // text.
  if (auto message = launch_status_message(static_cast<int>(status))) return ErrorChain(*message);
  return {};
}
