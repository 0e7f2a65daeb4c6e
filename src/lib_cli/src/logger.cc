// The maximum level is written once, before any other thread exists, and read
// without locking afterwards. Each record is written whole under the stdio
// lock of standard output.
#include "logger.h"

#include <cstdio>
#include <cstdlib>

#include "colour.h"
#include "fatal.h"
#include "stack_trace.h"

namespace {

Level g_max_level = Level::Info;
bool g_installed = false;

int level_colour(Level level) {
  switch (level) {
    case Level::Error:
      return sgr::kRed;
    case Level::Warn:
      return sgr::kYellow;
    case Level::Debug:
      return sgr::kDim;
    case Level::Trace:
      return sgr::kMagenta;
    default:
      return 0;
  }
}

}  // namespace

void init_logger(bool quiet) {
  if (g_installed) internal_failure("logger init called twice");
  g_installed = true;
  // Line-buffered even into files and pipes: a log line is out as soon as it
  // is written, and the rows around it keep their order.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  g_max_level = quiet ? Level::Warn : Level::Info;
  if (env_utf8("DEBUG")) {
    g_max_level = Level::Debug;
    if (!env_utf8(kBacktraceSwitch)) setenv(kBacktraceSwitch, "1", 1);
  }
}

Level max_level() {
  return g_max_level;
}

bool log_enabled(Level level) {
  return static_cast<int>(level) <= static_cast<int>(g_max_level);
}

void log(Level level, std::string_view message) {
  if (!log_enabled(level)) return;
  int code = level_colour(level);
  std::string line = code != 0 ? paint(code, message) : std::string(message);
  line += '\n';
  write_stdout(line);
}

void log_flush() {
  std::fflush(stdout);
}

void write_stdout(std::string_view text) {
  flockfile(stdout);
  (void)std::fwrite(text.data(), 1, text.size(), stdout);
  funlockfile(stdout);
}
