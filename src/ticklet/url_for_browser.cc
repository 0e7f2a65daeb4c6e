// A small URL serialiser for the addresses the tool builds (absolute http or
// https URLs). It does what a browser's URL parser would do to such text:
// percent-encodes what may not stand where it is, and resolves dot segments.
// It is not a general URL parser: no host normalisation, no relative URLs.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "browser_opener.h"
#include "text.h"

namespace {

enum class Component { Path, Query, Fragment };

bool needs_encoding(uint8_t c, Component where) {
  if (c < 0x20 || c > 0x7E || c == ' ' || c == '"' || c == '<' || c == '>') return true;
  switch (where) {
    case Component::Path:
      return c == '#' || c == '?' || c == '`' || c == '{' || c == '}';
    case Component::Query:
      return c == '#' || c == '\'';
    case Component::Fragment:
      return c == '`';
  }
  return false;
}

std::string encode(std::string_view text, Component where) {
  return percent_encode_bytes(text, [where](unsigned char c) { return needs_encoding(c, where); });
}

bool is_dot(std::string_view s) {
  return s == "." || s == "%2e" || s == "%2E";
}

bool is_dot_dot(std::string_view s) {
  if (s.size() < 2 || s.size() > 6) return false;
  const std::string lower = ascii_lower(s);
  return lower == ".." || lower == ".%2e" || lower == "%2e." || lower == "%2e%2e";
}

// "/a/./b/../c" -> "/a/c"; a trailing dot segment leaves a trailing "/".
std::string resolve_dot_segments(std::string_view path) {
  std::vector<std::string_view> out;
  size_t start = 1;  // path starts with "/"
  while (true) {
    size_t end = path.find('/', start);
    std::string_view segment =
        path.substr(start, end == std::string_view::npos ? end : end - start);
    bool last = end == std::string_view::npos;
    if (is_dot_dot(segment)) {
      if (!out.empty()) out.pop_back();
      if (last) out.push_back("");
    } else if (is_dot(segment)) {
      if (last) out.push_back("");
    } else {
      out.push_back(segment);
    }
    if (last) break;
    start = end + 1;
  }
  std::string result;
  for (std::string_view segment : out) {
    result += '/';
    result += segment;
  }
  return result.empty() ? "/" : result;
}

}  // namespace

std::string url_for_browser(std::string_view url) {
  size_t scheme_end = url.find("://");
  if (scheme_end == std::string_view::npos) return encode(url, Component::Path);
  size_t path_start = url.find_first_of("/?#", scheme_end + 3);
  std::string out(url.substr(0, std::min(path_start, url.size())));
  if (path_start == std::string_view::npos) return out + "/";
  std::string_view rest = url.substr(path_start);

  std::string_view fragment, query;
  bool has_fragment = false, has_query = false;
  if (size_t hash = rest.find('#'); hash != std::string_view::npos) {
    fragment = rest.substr(hash + 1);
    rest = rest.substr(0, hash);
    has_fragment = true;
  }
  if (size_t question = rest.find('?'); question != std::string_view::npos) {
    query = rest.substr(question + 1);
    rest = rest.substr(0, question);
    has_query = true;
  }
  // A backslash separates path segments in http(s) URLs, as a slash does.
  std::string path = rest.empty() ? "/" : std::string(rest);
  for (char& c : path) c = c == '\\' ? '/' : c;
  out += resolve_dot_segments(encode(path, Component::Path));
  if (has_query) out += "?" + encode(query, Component::Query);
  if (has_fragment) out += "#" + encode(fragment, Component::Fragment);
  return out;
}
