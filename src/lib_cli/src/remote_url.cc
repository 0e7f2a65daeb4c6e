// Which form a URL takes follows git's own rule: "scheme://" makes it a URL;
// otherwise a colon that comes before any "/" makes it scp-like; anything
// else is a local path.
#include "remote_url.h"

#include <algorithm>

#include "text.h"

namespace {

bool is_ascii_alpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_ascii_digit(char c) {
  return c >= '0' && c <= '9';
}

// Length of "scheme" in "scheme://...", or 0 when the text is not in URL form.
size_t url_scheme_length(std::string_view url) {
  if (url.empty() || !is_ascii_alpha(url[0])) return 0;
  size_t i = 1;
  while (i < url.size() && (is_ascii_alpha(url[i]) || is_ascii_digit(url[i]) || url[i] == '+' ||
                            url[i] == '-' || url[i] == '.')) {
    ++i;
  }
  return url.substr(i).starts_with("://") ? i : 0;
}

// "[user[:password]@]host[:port]" → host, or nothing when empty. A bracketed
// host ("[::1]") keeps the text inside the brackets.
Result<std::optional<std::string>> host_of_authority(std::string_view authority,
                                                     std::string_view whole_url) {
  size_t at = authority.rfind('@');
  if (at != std::string_view::npos) authority.remove_prefix(at + 1);
  std::string_view host = authority;
  std::string_view port;
  if (authority.starts_with('[')) {
    size_t close = authority.find(']');
    if (close == std::string_view::npos) {
      return ErrorChain("Unclosed bracket around the host in URL '" + std::string(whole_url) + "'");
    }
    host = authority.substr(1, close - 1);
    std::string_view rest = authority.substr(close + 1);
    if (!rest.empty() && rest.front() != ':') {
      return ErrorChain("Unexpected text after the host in URL '" + std::string(whole_url) + "'");
    }
    if (!rest.empty()) port = rest.substr(1);
  } else if (size_t colon = authority.find(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
  }
  if (!std::all_of(port.begin(), port.end(), is_ascii_digit)) {
    return ErrorChain("Invalid port in URL '" + std::string(whole_url) + "'");
  }
  if (host.empty()) return std::optional<std::string>();
  return std::optional<std::string>(ascii_lower(host));
}

Result<RemoteUrl> split_url_form(std::string_view url, size_t scheme_length) {
  RemoteUrl out;
  out.scheme = ascii_lower(url.substr(0, scheme_length));
  if (out.scheme == "git+ssh" || out.scheme == "ssh+git") out.scheme = "ssh";
  std::string_view rest = url.substr(scheme_length + 3);

  if (out.scheme == "file") {
    // file://host/path is not a network location for git; the host stays absent.
    out.path = std::string(rest);
    return out;
  }

  size_t slash = rest.find('/');
  std::string_view authority = rest.substr(0, slash);
  std::string_view path = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);

  Result<std::optional<std::string>> host = host_of_authority(authority, url);
  if (!host) return std::move(host).error();
  out.host = std::move(host.value());

  if ((out.scheme == "http" || out.scheme == "https") && path.empty()) path = "/";
  if ((out.scheme == "ssh" || out.scheme == "git") && path.starts_with("/~")) path.remove_prefix(1);
  out.path = std::string(path);
  return out;
}

// [user@]host:path, the host possibly in brackets. Returns false when the
// text is a local path instead.
bool split_scp_like(std::string_view url, RemoteUrl& out) {
  size_t host_end;  // position of the colon that ends the host
  size_t bracket = url.find('[');
  size_t colon = url.find(':');
  if (bracket != std::string_view::npos && bracket < colon) {
    size_t close = url.find(']', bracket);
    if (close == std::string_view::npos || close + 1 >= url.size() || url[close + 1] != ':') {
      return false;
    }
    host_end = close + 1;
  } else {
    host_end = colon;
  }
  if (host_end == std::string_view::npos) return false;
  // A "/" before the colon makes it a path such as ./a:b or /srv/a:b.
  if (url.substr(0, host_end).find('/') != std::string_view::npos) return false;

  std::string_view host = url.substr(0, host_end);
  // "[user@host:port]:path" puts user and port inside the brackets.
  const bool bracketed_whole = host.starts_with('[') && host.ends_with(']');
  if (bracketed_whole) host = host.substr(1, host.size() - 2);
  size_t at = host.rfind('@');
  if (at != std::string_view::npos) host.remove_prefix(at + 1);
  if (host.starts_with('[') && host.ends_with(']')) {
    host = host.substr(1, host.size() - 2);
  } else if (bracketed_whole && std::count(host.begin(), host.end(), ':') == 1) {
    host = host.substr(0, host.find(':'));
  }

  out.scheme = "ssh";
  if (!host.empty()) out.host = ascii_lower(host);
  out.path = std::string(url.substr(host_end + 1));
  return true;
}

}  // namespace

Result<RemoteUrl> split_remote_url(std::string_view url) {
  if (size_t scheme_length = url_scheme_length(url); scheme_length > 0) {
    return split_url_form(url, scheme_length);
  }
  RemoteUrl out;
  if (split_scp_like(url, out)) return out;
  out.scheme = "file";
  out.path = std::string(url);
  return out;
}
