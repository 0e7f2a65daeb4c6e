// The cache file is read leniently (anything unreadable is an empty cache)
// and written without fuss (a failed write is ignored): it is a cache, and
// the listing must never fail because of it.
#include "short_url_cache.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "config.h"
#include "http_client.h"
#include "spinner.h"
#include "text.h"

namespace {

constexpr const char* kCacheFileName = "short-urls";
constexpr const char* kShortenerUrl = TICKLET_SHORTENER_URL;

}  // namespace

std::string percent_encode(std::string_view text) {
  return percent_encode_bytes(text, [](unsigned char c) {
    bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '.' || c == '_' || c == '~';
    return !unreserved;
  });
}

std::optional<LinkMap> parse_link_map(std::string_view text) {
  // The JSON reader checks UTF-8 and rejects trailing text; a repeated name
  // keeps its last value.
  nlohmann::json document = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!document.is_object()) return std::nullopt;
  LinkMap links;
  for (const auto& [url, link] : document.items()) {
    if (!link.is_string()) return std::nullopt;
    links[url] = link.get<std::string>();
  }
  return links;
}

std::string serialize_link_map(const LinkMap& links) {
  nlohmann::json document = nlohmann::json::object();
  for (const auto& [url, link] : links) document[url] = link;
  return document.dump(-1, ' ', /*ensure_ascii=*/false, nlohmann::json::error_handler_t::replace);
}

ShortUrlCache ShortUrlCache::load(const std::filesystem::path& git_dir) {
  ShortUrlCache cache;
  cache.file_ = git_dir / kCacheFileName;
  std::ifstream in(cache.file_, std::ios::binary);
  if (!in) return cache;
  std::stringstream content;
  content << in.rdbuf();
  if (in.bad()) return cache;
  if (auto links = parse_link_map(content.str())) cache.known_ = std::move(*links);
  return cache;
}

Result<std::string> ShortUrlCache::short_url(const std::string& issue_url) {
  std::string link;
  if (auto found = known_.find(issue_url); found != known_.end()) {
    link = found->second;
  } else if (std::optional<std::string> token = config_value("linkfold", "api-token")) {
    Spinner spinner = Spinner::start("generating short url");
    Result<std::string> shortened = shorten_url(*token, issue_url);
    spinner.stop();
    if (!shortened) return std::move(shortened).error();
    link = std::move(shortened).value();
  } else {
    link = issue_url;
  }
  used_[issue_url] = link;
  return link;
}

void ShortUrlCache::save() const {
  std::ofstream out(file_, std::ios::binary | std::ios::trunc);
  out << serialize_link_map(used_);
}

Result<std::string> shorten_url(const std::string& token, const std::string& issue_url) {
  Result<Response> answer = [&] {
    HttpClient client = create_client();
    Request request = client.post(kShortenerUrl);
    request.header("X-Auth", token)
        .header("Content-Type", "application/x-www-form-urlencoded")
        .body("url=" + percent_encode(issue_url));
    return std::move(request).send();
  }();  // the client is gone once the answer's head is in
  if (!answer) return std::move(answer).error();
  if (Result<void> status = answer->check_status(); !status) return std::move(status).error();
  Result<std::string> body = std::move(answer).value().text();
  if (!body) return std::move(body).error();
  return std::string(trim_unicode_whitespace(body.value()));
}
