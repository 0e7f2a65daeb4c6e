#include "fatal.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "fd_write.h"

[[noreturn]] void internal_failure(std::string_view message) {
  std::string line(message);
  line += '\n';
  // Straight to the descriptor: the stdout lock may be held by this thread.
  write_all_ignoring_errors(STDERR_FILENO, line);
  std::abort();
}
