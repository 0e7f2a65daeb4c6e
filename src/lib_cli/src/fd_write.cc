/*
 * Writes until the whole text is out, resuming after partial writes and EINTR, and stopping
 * quietly at a zero return or any other error.
 */
#include "fd_write.h"

#include <unistd.h>

#include <cerrno>

void write_all_ignoring_errors(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    text.remove_prefix(static_cast<size_t>(written));
  }
}
