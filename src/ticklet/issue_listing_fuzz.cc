// Fuzzes what the tool reads from outside: GitHub's issues answer (checked
// and turned into rows) and the short-link cache file. Invariants: nothing
// crashes; a listing that succeeds writes one line per issue and no control
// character but its line feeds; a cache that reads back is written and read
// again to the same map.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "issue_listing.h"
#include "short_url_cache.h"

namespace {

void check_rows(std::string_view bytes) {
  nlohmann::json issues = nlohmann::json::parse(bytes, nullptr, /*allow_exceptions=*/false);
  if (issues.is_discarded()) return;
  std::string printed;
  Result<void> rows = write_issue_rows(
      issues, "https://github.com/o/r",
      [](const std::string& url) -> Result<std::string> { return url; },
      [&](std::string_view piece) { printed += piece; });
  for (char c : printed) {
    auto u = static_cast<unsigned char>(c);
    if ((u < 0x20 && c != '\n') || u == 0x7F) std::abort();
  }
  if (rows &&
      static_cast<size_t>(std::count(printed.begin(), printed.end(), '\n')) != issues.size()) {
    std::abort();
  }
}

void check_cache(std::string_view bytes) {
  std::optional<LinkMap> links = parse_link_map(bytes);
  if (!links) return;
  if (parse_link_map(serialize_link_map(*links)) != links) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool plain = (setenv("NO_COLOR", "1", 1), unsetenv("CLICOLOR_FORCE"), true);
  (void)plain;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  check_rows(bytes);
  check_cache(bytes);
  return 0;
}
