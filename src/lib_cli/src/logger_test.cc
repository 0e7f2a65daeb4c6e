// The logger is process-wide and installed once, so each case runs in a
// forked child with its own environment; the parent reads what the child
// wrote to standard output.
#include "logger.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <map>

#include "stack_trace.h"

namespace {

// status is the raw value from waitpid, -1 until the child has been waited for; out and err hold
// everything the child wrote.
struct ChildOutput {
  std::string out;
  std::string err;
  int status = -1;
};

// Reads until end of file or a read error, then closes fd; end of file comes only once every write
// end of the pipe is closed.
std::string read_all(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<size_t>(n));
  close(fd);
  return text;
}

ChildOutput run_in_child(const std::map<std::string, const char*>& env,
                         const std::function<void()>& body) {
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) std::abort();
  pid_t pid = fork();
  // In the child, standard output and error go into the pipes, and the variables that steer level,
  // colour and backtraces are cleared before the case's own are set, so the runner's environment
  // cannot leak into a case.
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    close(out[0]);
    close(err[0]);
    for (const char* name : {"DEBUG", "NO_COLOR", "CLICOLOR", "CLICOLOR_FORCE", kBacktraceSwitch})
      unsetenv(name);
    for (const auto& [name, value] : env) setenv(name.c_str(), value, 1);
    body();
    // _exit skips the flush that exit would do, so buffered output would be lost without this;
    // _exit also keeps the child from running the rest of the test program.
    std::fflush(stdout);
    _exit(0);
  }
  // The parent drops its write ends; otherwise read_all would never see end of file.
  close(out[1]);
  close(err[1]);
  ChildOutput result;
  result.out = read_all(out[0]);
  result.err = read_all(err[0]);
  waitpid(pid, &result.status, 0);
  return result;
}

// Each record is the level's number, so "1\n2\n3\n" means Error, Warn and Info got through; Trace
// (5) appears in no case.
void log_every_level() {
  for (Level level : {Level::Error, Level::Warn, Level::Info, Level::Debug, Level::Trace}) {
    log(level, std::to_string(static_cast<int>(level)));
  }
}

// Any UTF-8 value of DEBUG, even empty or "0", raises the level to Debug over quiet; "\xff" is not
// UTF-8, so quiet's Warn holds.
TEST(LoggerTest, LevelsByQuietAndDebug) {
  struct Case {
    bool quiet;
    const char* debug;
    std::string expected;
  } cases[] = {
      {false, nullptr, "1\n2\n3\n"}, {true, nullptr, "1\n2\n"},
      {false, "", "1\n2\n3\n4\n"},   {true, "", "1\n2\n3\n4\n"},  // DEBUG wins over --quiet
      {true, "0", "1\n2\n3\n4\n"},   {true, "\xff", "1\n2\n"},    // not UTF-8: counts as unset
  };
  for (const auto& c : cases) {
    std::map<std::string, const char*> env;
    if (c.debug) env["DEBUG"] = c.debug;
    ChildOutput child = run_in_child(env, [&] {
      init_logger(c.quiet);
      log_every_level();
    });
    EXPECT_EQ(child.out, c.expected)
        << "quiet=" << c.quiet << " DEBUG=" << (c.debug ? c.debug : "(unset)");
  }
}

// With DEBUG the level stops at Debug, so Trace is absent; Info has no colour and is written bare,
// an empty Error message is still wrapped, and an escape sequence inside a message passes
// unchanged.
TEST(LoggerTest, ColoursByLevelWhenForced) {
  ChildOutput child = run_in_child({{"DEBUG", "1"}, {"CLICOLOR_FORCE", "1"}}, [] {
    init_logger(false);
    log_every_level();
    log(Level::Error, "");
    log(Level::Info, "plain \x1b[0m stays");
  });
  EXPECT_EQ(child.out,
            "\x1b[31m1\x1b[0m\n"
            "\x1b[33m2\x1b[0m\n"
            "3\n"
            "\x1b[2m4\x1b[0m\n"
            "\x1b[31m\x1b[0m\n"
            "plain \x1b[0m stays\n");
}

TEST(LoggerTest, PlainIntoAPipeUnlessForced) {
  ChildOutput child = run_in_child({}, [] {
    init_logger(false);
    log(Level::Error, "boom");
  });
  EXPECT_EQ(child.out, "boom\n");
}

// DEBUG sets the switch to "1" only when it is unset; the user's "0" or "full" stays, and without
// DEBUG nothing is set.
TEST(LoggerTest, DebugModeSwitchesBacktracesOnUnlessTheUserChose) {
  struct Case {
    const char* debug;
    const char* user_switch;
    std::string expected;
  } cases[] = {
      {"1", nullptr, "1"},
      {"1", "0", "0"},
      {"1", "full", "full"},
      {nullptr, nullptr, "(unset)"},
  };
  for (const auto& c : cases) {
    std::map<std::string, const char*> env;
    if (c.debug) env["DEBUG"] = c.debug;
    if (c.user_switch) env[kBacktraceSwitch] = c.user_switch;
    ChildOutput child = run_in_child(env, [] {
      init_logger(false);
      const char* value = std::getenv(kBacktraceSwitch);
      std::printf("%s", value ? value : "(unset)");
    });
    EXPECT_EQ(child.out, c.expected);
  }
}

TEST(LoggerTest, SecondInitIsAnInternalFailure) {
  ChildOutput child = run_in_child({}, [] {
    init_logger(false);
    init_logger(false);
  });
  // internal_failure writes its message to standard error and then the child ends by a signal.
  EXPECT_TRUE(WIFSIGNALED(child.status));
  EXPECT_EQ(child.err, "logger init called twice\n");
}

}  // namespace
