// Fuzz target for the properties reader. Any bytes must either parse or fail
// with an error value, never crash; decoded text and parsed entries must be
// valid UTF-8; and parsed entries written back with every special character
// escaped must parse to the same entries again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "properties.h"
#include "text.h"
#include "text_decoding.h"

namespace {

void require(bool condition, const char* broken_invariant) {
  if (!condition) {
    std::fprintf(stderr, "invariant broken: %s\n", broken_invariant);
    std::abort();
  }
}

std::string escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\f') {
      out += "\\f";
    } else {
      if (std::string_view("\\ :=#!").find(c) != std::string_view::npos) out += '\\';
      out += c;
    }
  }
  return out;
}

// UTF-8 with a byte-order mark, so every character can be written as itself.
std::string written_back(const ConfigFile& entries) {
  std::string out = "\xEF\xBB\xBF";
  for (const auto& [key, value] : entries) {
    out += escaped(key) + "=" + escaped(value) + "\n";
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  require(is_valid_utf8(decode_text(bytes)), "decoded text is valid UTF-8");

  Result<ConfigFile> parsed = parse_properties(bytes);
  if (!parsed) {
    require(!parsed.error().message().empty(), "an error has a message");
    return 0;
  }
  for (const auto& [key, value] : parsed.value()) {
    require(is_valid_utf8(key) && is_valid_utf8(value), "entries are valid UTF-8");
  }
  Result<ConfigFile> reparsed = parse_properties(written_back(parsed.value()));
  require(reparsed.ok(), "written-back entries parse");
  require(reparsed.value() == parsed.value(), "written-back entries parse to the same entries");
  return 0;
}
