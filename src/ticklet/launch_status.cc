/*
 * Maps a launch-services status to a user message: 0 means success with no message, known codes
 * get fixed text, and any other code is shown as its number.
 */
#include "launch_status.h"

namespace {
constexpr int kApplicationNotFound = -10814;
constexpr int kFileNotFound = -43;
constexpr int kNoLaunchPermission = -10826;
}  // namespace

std::optional<std::string> launch_status_message(int status) {
  switch (status) {
    case 0:
      return std::nullopt;
    case kApplicationNotFound:
    case kFileNotFound:
      return "ls_error: application not found";
    case kNoLaunchPermission:
      return "ls_error: no launch permission";
    default:
      // For example, -50 yields "ls_error: code -50".
      return "ls_error: code " + std::to_string(status);
  }
}
