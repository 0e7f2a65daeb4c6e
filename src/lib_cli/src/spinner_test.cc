// The spinner against a real pseudo-terminal: each case runs in a forked
// child whose standard output (and usually standard error) is the terminal;
// the parent reads everything the terminal received.
#include "spinner.h"

#include <gtest/gtest.h>
#include <poll.h>
#if defined(__APPLE__)
#include <util.h>  // openpty
#else
#include <pty.h>
#endif
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <chrono>
#include <cstdlib>
#include <map>
#include <thread>

#include "logger.h"

namespace {

using std::chrono::milliseconds;

struct Screen {
  std::string terminal;  // what the pseudo-terminal received
  std::string redirected_stderr;
};

std::string drain(int fd) {
  std::string text;
  char buffer[4096];
  while (true) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 2000) <= 0) break;
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  return text;
}

// Runs a step of `step` ms between start and stop, then writes "ROW\n".
Screen run_step(milliseconds step, const std::map<std::string, const char*>& env,
                bool stderr_on_terminal = true, bool quiet = false) {
  int master = -1, slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) std::abort();
  int err[2];
  if (pipe(err) != 0) std::abort();
  pid_t pid = fork();
  if (pid == 0) {
    dup2(slave, STDOUT_FILENO);
    dup2(stderr_on_terminal ? slave : err[1], STDERR_FILENO);
    close(master);
    close(err[0]);
    for (const char* name : {"DEBUG", "NO_COLOR", "CLICOLOR", "CLICOLOR_FORCE"}) unsetenv(name);
    setenv("TERM", "xterm", 1);
    for (const auto& [name, value] : env) {
      if (value)
        setenv(name.c_str(), value, 1);
      else
        unsetenv(name.c_str());
    }
    init_logger(quiet);
    Spinner spinner = Spinner::start("fetching issues");
    std::this_thread::sleep_for(step);
    spinner.stop();
    spinner.stop();  // a second stop does nothing
    write_stdout("ROW\n");
    std::fflush(stdout);
    _exit(0);
  }
  close(slave);
  close(err[1]);
  Screen screen;
  screen.terminal = drain(master);
  screen.redirected_stderr = drain(err[0]);
  close(master);
  close(err[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  return screen;
}

size_t count(const std::string& text, const std::string& needle) {
  size_t n = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

TEST(SpinnerTest, FastStepDrawsNothing) {
  Screen screen = run_step(milliseconds(30), {});
  EXPECT_EQ(screen.terminal, "ROW\r\n");
}

TEST(SpinnerTest, SlowStepAnimatesInCyanAndErasesItsLine) {
  Screen screen = run_step(milliseconds(1000), {});
  const std::string& t = screen.terminal;
  EXPECT_NE(t.find("\x1b[36m⣷\x1b[0m \x1b[36mfetching issues\x1b[0m"), std::string::npos) << t;
  // About nine animation steps in a second, in order.
  size_t frames = count(t, "fetching issues");
  EXPECT_GE(frames, 7u) << t;
  EXPECT_LE(frames, 12u) << t;
  size_t first = t.find("⣷"), second = t.find("⣯"), third = t.find("⣟");
  EXPECT_TRUE(first < second && second < third) << t;
  // The line is erased before the row.
  EXPECT_TRUE(t.ends_with("\r\x1b[2KROW\r\n")) << t;
}

TEST(SpinnerTest, ConditionsThatDrawNothing) {
  struct Case {
    const char* name;
    std::map<std::string, const char*> env;
    bool stderr_on_terminal;
    bool quiet;
  } cases[] = {
      {"TERM=dumb", {{"TERM", "dumb"}}, true, false},
      {"TERM unset", {{"TERM", nullptr}}, true, false},
      {"NO_COLOR set empty", {{"NO_COLOR", ""}}, true, false},
      {"standard error redirected", {}, false, false},
      {"--quiet", {}, true, true},
  };
  for (const auto& c : cases) {
    Screen screen = run_step(milliseconds(350), c.env, c.stderr_on_terminal, c.quiet);
    EXPECT_EQ(screen.terminal, "ROW\r\n") << c.name;
    EXPECT_EQ(screen.redirected_stderr, "") << c.name;
  }
}

TEST(SpinnerTest, DebugOverridesQuiet) {
  Screen screen = run_step(milliseconds(350), {{"DEBUG", "1"}}, true, true);
  EXPECT_NE(screen.terminal.find("fetching issues"), std::string::npos) << screen.terminal;
}

TEST(SpinnerTest, ClicolorZeroDrawsWithoutColour) {
  struct Case {
    std::map<std::string, const char*> env;
    bool cyan;
  } cases[] = {
      {{{"CLICOLOR", "0"}}, false},
      {{{"CLICOLOR", "0"}, {"CLICOLOR_FORCE", "0"}}, false},
      {{{"CLICOLOR", "0"}, {"CLICOLOR_FORCE", "1"}}, true},
  };
  for (const auto& c : cases) {
    Screen screen = run_step(milliseconds(350), c.env);
    EXPECT_NE(screen.terminal.find("fetching issues"), std::string::npos);
    EXPECT_EQ(screen.terminal.find("\x1b[36m") != std::string::npos, c.cyan) << screen.terminal;
  }
}

TEST(SpinnerTest, NotATerminalMeansNoThreadAtAll) {
  // In the test process standard output is a pipe or a file, never a
  // terminal under ctest; start() must hand back an inactive spinner.
  if (isatty(STDOUT_FILENO)) GTEST_SKIP() << "standard output is a terminal";
  Spinner spinner = Spinner::start("x");
  EXPECT_FALSE(spinner.active());
}

}  // namespace
