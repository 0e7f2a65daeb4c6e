// The colour roles of help and usage-error output. A Styler wraps text in the
// SGR sequences of one role, or returns it unchanged when styling is off; it
// does not decide whether styling is on (the caller does, per stream).
#pragma once

#include <string>
#include <string_view>

class Styler {
 public:
  explicit Styler(bool enabled) : enabled_(enabled) {}

  /// Section headings, "Usage:" included: green, bold.
  std::string heading(std::string_view text) const;
  /// The "error:" label: red, bold.
  std::string error_label(std::string_view text) const;
  /// Literal syntax (the command name, option names): cyan, bold.
  std::string literal(std::string_view text) const;
  /// Placeholders such as "[OPTIONS]": cyan.
  std::string placeholder(std::string_view text) const;
  /// Values the parser suggests: green, bold.
  std::string valid(std::string_view text) const;
  /// The offending part of a rejected command line: yellow, bold.
  std::string invalid(std::string_view text) const;

 private:
  std::string wrap(std::string_view start, std::string_view text) const;

  bool enabled_;
};
