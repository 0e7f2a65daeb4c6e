// The parse runs over the decoded text (UTF-8) in one pass: natural lines are
// joined into logical lines, each logical line is split into key and value,
// and both are unescaped. All the characters that matter to the syntax are
// ASCII, so the text is scanned byte by byte; only \uxxxx counts characters.
#include "properties.h"

#include <unistd.h>

#include <cerrno>
#include <optional>

#include "text.h"
#include "text_decoding.h"

namespace {

// The white space that may surround keys, separators and comment marks. (The
// leading space removed from continuation lines is Unicode white space.)
bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

size_t skip_blanks(std::string_view text, size_t i) {
  while (i < text.size() && is_blank(text[i])) ++i;
  return i;
}

// Length of the UTF-8 sequence that starts with this byte (the text is valid).
size_t sequence_length(char lead) {
  auto b = static_cast<unsigned char>(lead);
  return b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
}

ErrorChain escape_error(const char* message, size_t line_number) {
  return ErrorChain(message).add_context("line " + std::to_string(line_number));
}

// Reads the four characters after \u as one unsigned hexadecimal number of
// at most 16 bits; a leading '+' is admitted, a '-' is not.
std::optional<char32_t> parse_hex16(std::string_view digits) {
  if (digits.starts_with('+')) digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  char32_t value = 0;
  for (char c : digits) {
    int digit = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
    if (digit < 0) return std::nullopt;
    value = value * 16 + digit;
  }
  return value;
}

// \t, \n, \r and \f.
std::optional<std::string_view> control_escape(char c) {
  switch (c) {
    case 't':
      return "\t";
    case 'n':
      return "\n";
    case 'r':
      return "\r";
    case 'f':
      return "\f";
    default:
      return std::nullopt;
  }
}

// Resolves the escapes of a key, a value or a comment text.
Result<std::string> unescape(std::string_view text, size_t line_number) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '\\') {
      out += text[i++];
      continue;
    }
    if (++i == text.size()) {
      out += '\0';  // a lone backslash at the very end
      break;
    }
    if (text[i] != 'u') {
      // Any other escaped character stands for itself.
      size_t length = sequence_length(text[i]);
      out += control_escape(text[i]).value_or(text.substr(i, length));
      i += length;
      continue;
    }
    // \u and exactly four characters, which may be any characters at all.
    size_t start = ++i;
    for (int n = 0; n < 4; ++n) {
      if (i >= text.size()) {
        return escape_error("Malformed \\uxxxx encoding: not enough digits.", line_number);
      }
      i += sequence_length(text[i]);
    }
    std::optional<char32_t> code_point = parse_hex16(text.substr(start, i - start));
    if (!code_point) return escape_error("Malformed \\uxxxx encoding: not hex.", line_number);
    if (*code_point >= 0xD800 && *code_point <= 0xDFFF) {
      return escape_error("Malformed \\uxxxx encoding: invalid character.", line_number);
    }
    append_utf8(out, *code_point);
  }
  return out;
}

// A natural line that starts a logical line and whose first non-blank
// character is '#' or '!'. Returns the comment text after the mark.
std::optional<std::string_view> comment_text(std::string_view line) {
  size_t i = skip_blanks(line, 0);
  if (i < line.size() && (line[i] == '#' || line[i] == '!')) return line.substr(i + 1);
  return std::nullopt;
}

bool ends_with_odd_backslashes(std::string_view line) {
  size_t count = 0;
  while (count < line.size() && line[line.size() - 1 - count] == '\\') ++count;
  return count % 2 == 1;
}

// Splits one complete logical line into key and value and stores the pair.
Result<void> add_entry(std::string_view line, size_t line_number, ConfigFile& entries) {
  size_t key_start = skip_blanks(line, 0);
  size_t i = key_start;
  while (i < line.size()) {
    char c = line[i];
    if (c == '\\') {
      // The escaped character belongs to the key, whatever it is.
      i += i + 1 < line.size() ? 1 + sequence_length(line[i + 1]) : 1;
    } else if (c == ':' || c == '=' || is_blank(c)) {
      break;
    } else {
      ++i;
    }
  }
  std::string_view raw_key = line.substr(key_start, i - key_start);

  size_t value_start = skip_blanks(line, i);
  bool has_separator = value_start > i;  // white space alone separates too
  if (value_start < line.size() && (line[value_start] == ':' || line[value_start] == '=')) {
    value_start = skip_blanks(line, value_start + 1);
    has_separator = true;
  }
  if (raw_key.empty() && !has_separator) return {};  // a blank line

  Result<std::string> key = unescape(raw_key, line_number);
  if (!key) return std::move(key).error();
  Result<std::string> value =
      unescape(has_separator ? line.substr(value_start) : std::string_view(), line_number);
  if (!value) return std::move(value).error();
  entries.insert_or_assign(std::move(key).value(), std::move(value).value());
  return {};
}

}  // namespace

Result<ConfigFile> parse_properties(std::string_view bytes) {
  const std::string text = decode_text(bytes);
  ConfigFile entries;
  std::string logical_line;
  size_t logical_line_number = 0;
  bool continuing = false;

  size_t line_number = 0;
  size_t pos = 0;
  bool more = true;
  while (more) {
    // Cut the next natural line: LF, CR or CR LF ends it, and so does the end
    // of the text, so the text after the last terminator is a line as well.
    size_t end = text.find_first_of("\r\n", pos);
    std::string_view line;
    if (end == std::string::npos) {
      line = std::string_view(text).substr(pos);
      more = false;
    } else {
      line = std::string_view(text).substr(pos, end - pos);
      pos = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    ++line_number;

    if (continuing) {
      logical_line += trim_unicode_whitespace_start(line);
    } else {
      if (auto comment = comment_text(line)) {
        // Comments never continue, but their escapes must still be sound.
        if (auto checked = unescape(*comment, line_number); !checked) {
          return std::move(checked).error();
        }
        continue;
      }
      logical_line = line;
      logical_line_number = line_number;
    }
    if (ends_with_odd_backslashes(line)) {
      logical_line.pop_back();
      continuing = true;
      continue;
    }
    continuing = false;
    if (auto added = add_entry(logical_line, logical_line_number, entries); !added) {
      return std::move(added).error();
    }
  }
  // A logical line still waiting for its continuation at the end is dropped.
  return entries;
}

Result<ConfigFile> read_properties(int fd) {
  std::string bytes;
  char buffer[16 * 1024];
  while (true) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      bytes.append(buffer, static_cast<size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      return ErrorChain::from_os_error(errno).add_context("I/O error");
    }
  }
  return parse_properties(bytes);
}
