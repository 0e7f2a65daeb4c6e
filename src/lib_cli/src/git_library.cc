// Set-up choices:
// - Owner validation is off: a repository is found and read whoever owns it.
// - GIT_CONFIG_NOSYSTEM is honoured the way git honours it, by clearing the
//   system configuration's search path; libgit2 would otherwise always read
//   the system file.
#include "git_library.h"

#include <cstdlib>
#include <mutex>
#include <string>

#include "fatal.h"
#include "logger.h"
#include "text.h"

namespace {

// git's boolean reading of an environment value: false for "", 0, false, no, off.
bool env_flag_true(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return false;
  const std::string lower = ascii_lower(value);
  if (lower.empty() || lower == "false" || lower == "no" || lower == "off") return false;
  return lower.find_first_not_of('0') != std::string::npos;
}

// libgit2's own diagnostics, in debug mode only: outside it, a failure is
// reported once, by the error report, not also by the library.
void route_git_trace_to_logger() {
  if (!log_enabled(Level::Debug)) return;
  git_trace_set(GIT_TRACE_DEBUG, [](git_trace_level_t level, const char* message) {
    switch (level) {
      case GIT_TRACE_FATAL:
      case GIT_TRACE_ERROR:
        log(Level::Error, message);
        break;
      case GIT_TRACE_WARN:
        log(Level::Warn, message);
        break;
      case GIT_TRACE_INFO:
        log(Level::Info, message);
        break;
      default:
        log(Level::Debug, message);
        break;
    }
  });
}

}  // namespace

void prepare_git_library() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (git_libgit2_init() < 0) internal_failure("failed to initialise libgit2");
    if (git_libgit2_opts(GIT_OPT_SET_OWNER_VALIDATION, 0) < 0) {
      internal_failure("failed to switch off libgit2's owner validation");
    }
    if (env_flag_true("GIT_CONFIG_NOSYSTEM") &&
        git_libgit2_opts(GIT_OPT_SET_SEARCH_PATH, GIT_CONFIG_LEVEL_SYSTEM, "") < 0) {
      internal_failure("failed to clear libgit2's system configuration path");
    }
    route_git_trace_to_logger();
  });
}

ErrorChain git_library_error() {
  const git_error* error = git_error_last();
  std::string message = error && error->message ? error->message : "unknown git error";
  // libgit2 ends a few messages with a line break; the report adds its own.
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
  return ErrorChain(std::move(message));
}
