// Backtraces for errors. Capture is switched on by the environment variable
// TICKLET_BACKTRACE (any value but "0"); the logger sets it in debug mode.
// Capturing only records return addresses; names and source locations are
// looked up when the text is asked for, so an error that is never printed
// costs almost nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

inline constexpr const char* kBacktraceSwitch = "TICKLET_BACKTRACE";

/// True when TICKLET_BACKTRACE is set to valid UTF-8 other than "0".
bool backtrace_capture_enabled();

struct Frame {
  std::string symbol;  // "<unknown>" when no name is known
  std::string file;    // empty when the location is unknown
  int line = 0;
  int column = 0;  // 0 when unknown
};

class Backtrace {
 public:
  /// The current thread's stack, or null when capture is switched off.
  static std::unique_ptr<Backtrace> capture_if_enabled();

  /// Frames from the innermost, the capturing machinery left out.
  std::vector<Frame> frames() const;

  /// "   0: symbol\n             at ./src/file.cc:12:5\n" per frame; paths
  /// below the current directory are written relative to it.
  std::string text() const;

 private:
  std::vector<uintptr_t> return_addresses_;
};

/// The text form of a list of frames, paths made relative to `cwd`.
std::string format_frames(const std::vector<Frame>& frames, const std::string& cwd);
