// Unbuffered writes straight to a file descriptor, for output that must not
// wait in stdio's buffers or take its lock: usage errors, the spinner's
// frames, internal-failure messages.
#pragma once

#include <string_view>

/// Writes all of `text`, retrying after interruptions and partial writes;
/// gives up silently on any other error (a reader that went away must not
/// change what the tool does).
void write_all_ignoring_errors(int fd, std::string_view text);
