// Each row is written piece by piece as it is built, so a bad label leaves
// the pieces before it on the screen, exactly as far as they were good.
// Everything that came from GitHub or the link service goes through
// escape_controls(): it is other people's text on the user's terminal.
#include "issue_listing.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "colour.h"
#include "logger.h"
#include "short_url_cache.h"
#include "terminal_safe.h"

namespace {

using nlohmann::json;

// A JSON integer that fits in a signed 64-bit value; not 7.0 or 1e2.
std::optional<int64_t> issue_number(const json& issue) {
  if (!issue.is_object()) return std::nullopt;
  auto found = issue.find("number");
  if (found == issue.end()) return std::nullopt;
  if (found->is_number_unsigned()) {
    auto value = found->get<uint64_t>();
    if (value > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
    return static_cast<int64_t>(value);
  }
  if (found->is_number_integer()) return found->get<int64_t>();
  return std::nullopt;
}

const json* member(const json& issue, const char* key) {
  auto found = issue.find(key);
  return found == issue.end() ? nullptr : &*found;
}

Result<void> write_row(const json& issue, const std::string& base_url, const LinkSource& links,
                       const RowSink& out) {
  std::optional<int64_t> number = issue_number(issue);
  if (!number) return ErrorChain("missing number");
  const json* title = member(issue, "title");
  if (title == nullptr || !title->is_string()) return ErrorChain("missing title");
  const json* labels = member(issue, "labels");
  if (labels == nullptr || !labels->is_array()) return ErrorChain("missing labels");

  Result<std::string> link = links(base_url + std::to_string(*number));
  if (!link) return std::move(link).error();

  out(paint(sgr::kBlue, escape_controls(link.value())));
  out(" ");
  out(paint(sgr::kGreen, "#" + std::to_string(*number)));
  out(" ");
  for (const json& label : *labels) {
    const json* name = label.is_object() ? member(label, "name") : nullptr;
    if (name == nullptr || !name->is_string()) return ErrorChain("missing label name");
    out("[" + escape_controls(name->get_ref<const std::string&>()) + "]");
  }
  if (!labels->empty()) out(" ");
  out(paint(sgr::kYellow, escape_controls(title->get_ref<const std::string&>())));
  out("\n");
  return {};
}

}  // namespace

Result<void> write_issue_rows(const json& issues, const std::string& web_url,
                              const LinkSource& links, const RowSink& out) {
  if (!issues.is_array()) return ErrorChain("issues is not an array");
  const std::string base_url = web_url + "/issues/";
  for (const json& issue : issues) {
    if (Result<void> row = write_row(issue, base_url, links, out); !row) return row;
  }
  return {};
}

Result<void> list_issues(const json& issues, const RepoId& repo,
                         const std::filesystem::path& git_dir) {
  ShortUrlCache cache = ShortUrlCache::load(git_dir);
  Result<void> rows = write_issue_rows(
      issues, web_url(repo), [&](const std::string& url) { return cache.short_url(url); },
      write_stdout);
  if (rows) cache.save();
  return rows;
}
