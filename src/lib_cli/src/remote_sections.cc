// A small scanner that follows git's configuration syntax just far enough to
// tell real section headers from look-alikes: comments run to the end of the
// line, and a value goes on past a line break escaped with "\" (outside a
// comment), quoted or not. Malformed lines are skipped to their end; libgit2
// reports malformed files itself when it loads them.
#include "remote_sections.h"

namespace {

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}
bool is_alnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
char ascii_lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lower(std::string_view text) {
  std::string out;
  for (char c : text) out += ascii_lower(c);
  return out;
}

class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {
    if (text_.starts_with("\xEF\xBB\xBF")) pos_ = 3;  // byte-order mark
  }

  std::vector<std::string> run() {
    while (!at_end()) {
      char c = peek();
      if (c == '\n' || is_space(c)) {
        ++pos_;
      } else if (c == '#' || c == ';') {
        skip_line();
      } else if (c == '[') {
        ++pos_;
        header();
      } else if (is_alnum(c)) {
        entry();
      } else {
        skip_line();
      }
    }
    return std::move(names_);
  }

 private:
  bool at_end() const { return pos_ >= text_.size(); }
  char peek() const { return text_[pos_]; }

  void skip_line() {
    while (!at_end() && peek() != '\n') ++pos_;
  }

  // After "[": "name]", "name.sub]" or `name "sub"]`. Whatever follows the
  // "]" on the same line is scanned like the start of a line, as git does.
  void header() {
    size_t start = pos_;
    while (!at_end() && (is_alnum(peek()) || peek() == '-' || peek() == '.')) ++pos_;
    std::string name = lower(text_.substr(start, pos_ - start));
    if (at_end()) return;
    if (peek() == ']') {
      ++pos_;
      if (name.starts_with("remote.")) names_.push_back(name.substr(7));
      return;
    }
    if (!is_space(peek())) return skip_line();
    while (!at_end() && is_space(peek())) ++pos_;
    if (at_end() || peek() != '"') return skip_line();
    ++pos_;
    std::string subsection;
    for (;;) {
      if (at_end() || peek() == '\n') return;
      char c = text_[pos_++];
      if (c == '"') break;
      if (c == '\\') {
        if (at_end() || peek() == '\n') return;
        c = text_[pos_++];
      }
      subsection += c;
    }
    if (at_end() || peek() != ']') return skip_line();
    ++pos_;
    if (name == "remote") names_.push_back(std::move(subsection));
  }

  // "key", "key = value": the value may continue over escaped line breaks.
  void entry() {
    while (!at_end() && (is_alnum(peek()) || peek() == '-')) ++pos_;
    while (!at_end() && is_space(peek())) ++pos_;
    if (at_end() || peek() != '=') return skip_line();
    ++pos_;
    bool quoted = false;
    while (!at_end()) {
      char c = text_[pos_++];
      if (c == '\n') return;
      if (c == '"') {
        quoted = !quoted;
      } else if (!quoted && (c == '#' || c == ';')) {
        return skip_line();
      } else if (c == '\\' && !at_end()) {
        // The escaped character, a line break (LF or CR LF) included.
        if (peek() == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
        ++pos_;
      }
    }
  }

  std::string_view text_;
  size_t pos_ = 0;
  std::vector<std::string> names_;
};

}  // namespace

std::vector<std::string> remote_section_names(std::string_view config_text) {
  return Scanner(config_text).run();
}
