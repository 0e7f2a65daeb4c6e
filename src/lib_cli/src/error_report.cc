// The frame filter works on the text of the full description, as a reader
// would: after "Stack backtrace:" frames come as pairs of lines (the frame,
// then its location). Only pairs whose location names a file under ./src/,
// the tool's own sources seen from its source tree, are kept.
#include "error_report.h"

#include <cstdlib>
#include <vector>

#include "logger.h"
#include "terminal_safe.h"

namespace {

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// Removes a leading frame number: white space, digits, ':' and white space.
std::string_view strip_frame_number(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && is_space(line[i])) ++i;
  size_t digits = i;
  while (i < line.size() && line[i] >= '0' && line[i] <= '9') ++i;
  if (i == digits || i >= line.size() || line[i] != ':') return line;
  ++i;
  while (i < line.size() && is_space(line[i])) ++i;
  return line.substr(i);
}

std::string_view trim_start(std::string_view s) {
  while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
  return s;
}

}  // namespace

std::string filter_backtrace(std::string_view description) {
  constexpr std::string_view header = "Stack backtrace:\n";
  size_t at = description.find(header);
  if (at == std::string_view::npos) return std::string(description);
  std::vector<std::string_view> lines = split_lines(description.substr(at));
  std::string out;
  for (size_t i = 1; i + 1 < lines.size(); i += 2) {
    if (lines[i + 1].find("./src/") == std::string_view::npos) continue;
    out += "  ";
    out += strip_frame_number(lines[i]);
    out += "\n    ";
    out += trim_start(lines[i + 1]);
    out += '\n';
  }
  while (!out.empty() && is_space(out.back())) out.pop_back();
  return out;
}

std::string backtrace_report_text(const ErrorChain& error) {
  return filter_backtrace(error.full_description());
}

[[noreturn]] void exit_with_report(Result<void> outcome) {
  if (outcome.ok()) std::exit(0);
  const ErrorChain& error = outcome.error();
  const bool debug = max_level() == Level::Debug;
  // Messages can carry text from servers (a reason phrase, an answer's
  // body): its control characters are shown, not obeyed.
  std::string report = debug ? escape_controls(backtrace_report_text(error), true) : std::string();
  if (!error.message().empty()) log(Level::Error, escape_controls(error.message(), true));
  if (debug) log(Level::Debug, report);
  std::exit(1);
}
