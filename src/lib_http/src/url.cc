// Thin wrapper over the CURLU API: one handle per call, parts copied out.
#include "url.h"

#include <curl/curl.h>

#include <charconv>
#include <memory>

namespace {

constexpr unsigned kSetFlags = CURLU_NON_SUPPORT_SCHEME | CURLU_ALLOW_SPACE | CURLU_URLENCODE;

struct UrlHandleDeleter {
  void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlHandleDeleter>;

std::string lower_ascii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// One part as text; empty when the URL has none.
std::string part(CURLU* handle, CURLUPart which, unsigned flags) {
  char* value = nullptr;
  if (curl_url_get(handle, which, &value, flags) != CURLUE_OK || value == nullptr) return {};
  std::string text(value);
  curl_free(value);
  return text;
}

Result<Url> parse_into(CURLU* handle, std::string_view text) {
  const std::string input(text);
  // A NUL would silently cut the text short; treat it as the malformed input it is.
  if (input.find('\0') != std::string::npos) {
    return ErrorChain(curl_url_strerror(CURLUE_MALFORMED_INPUT));
  }
  if (CURLUcode rc = curl_url_set(handle, CURLUPART_URL, input.c_str(), kSetFlags);
      rc != CURLUE_OK) {
    return ErrorChain(curl_url_strerror(rc));
  }
  Url url;
  url.text = part(handle, CURLUPART_URL, CURLU_URLENCODE);
  url.scheme = lower_ascii(part(handle, CURLUPART_SCHEME, 0));
  url.host = lower_ascii(part(handle, CURLUPART_HOST, 0));
  if (url.host.size() >= 2 && url.host.front() == '[' && url.host.back() == ']') {
    url.host = url.host.substr(1, url.host.size() - 2);
  }
  const std::string port = part(handle, CURLUPART_PORT, CURLU_DEFAULT_PORT);
  std::from_chars(port.data(), port.data() + port.size(), url.port);
  // Other schemes may lack a host (file:///x); callers refuse those anyway.
  if (url.text.empty() || (url.host.empty() && is_http_scheme(url.scheme))) {
    return ErrorChain(curl_url_strerror(CURLUE_NO_HOST));
  }
  return url;
}

}  // namespace

Result<Url> parse_url(std::string_view text) {
  UrlHandle handle(curl_url());
  if (!handle) return ErrorChain(curl_url_strerror(CURLUE_OUT_OF_MEMORY));
  return parse_into(handle.get(), text);
}

Result<Url> resolve_url(const Url& base, std::string_view reference) {
  UrlHandle handle(curl_url());
  if (!handle) return ErrorChain(curl_url_strerror(CURLUE_OUT_OF_MEMORY));
  if (CURLUcode rc = curl_url_set(handle.get(), CURLUPART_URL, base.text.c_str(), kSetFlags);
      rc != CURLUE_OK) {
    return ErrorChain(curl_url_strerror(rc));
  }
  // With a URL already in the handle, setting another resolves it as a reference.
  return parse_into(handle.get(), reference);
}

bool is_http_scheme(std::string_view scheme) {
  return scheme == "http" || scheme == "https";
}
