// The Linux browser opener: xdg-open, started directly (no shell; the URL is
// one argument), with its own output sent to /dev/null. xdg-open hands the
// URL to the desktop's default browser and exits; its exit status tells
// whether that worked.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "browser_opener.h"

extern char** environ;

namespace {

std::string xdg_open_failure(int status) {
  switch (status) {
    case 1:
      return "xdg-open: error in command line syntax";
    case 2:
      return "xdg-open: the URL could not be opened";
    case 3:
      return "xdg-open: no tool to open URLs was found";
    case 4:
      return "xdg-open: the browser could not be started";
    default:
      return "xdg-open failed with exit status " + std::to_string(status);
  }
}

}  // namespace

Result<void> open_in_browser(std::string_view url) {
  const std::string address = url_for_browser(url);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    posix_spawn_file_actions_addopen(&actions, fd, "/dev/null",
                                     fd == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
  }
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(address.c_str()), nullptr};
  pid_t pid = 0;
  int spawn_error = posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawn_error != 0) {
    return ErrorChain::from_os_error(spawn_error).add_context("failed to start xdg-open");
  }

  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR)
      return ErrorChain::from_os_error(errno).add_context("failed to wait for xdg-open");
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
  if (WIFSIGNALED(status)) {
    return ErrorChain("xdg-open was ended by signal " + std::to_string(WTERMSIG(status)));
  }
  return ErrorChain(xdg_open_failure(WEXITSTATUS(status)));
}
