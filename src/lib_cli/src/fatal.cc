#include "fatal.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

[[noreturn]] void internal_failure(std::string_view message) {
  std::string line(message);
  line += '\n';
  // write(2) rather than stdio: the stdout lock may be held by this thread.
  ssize_t ignored = write(STDERR_FILENO, line.data(), line.size());
  (void)ignored;
  std::abort();
}
