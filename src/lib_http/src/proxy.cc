/*
 * Picks the proxy for one request from environment lookups passed in as a ProxyEnv, so tests can
 * supply a map while the client reads the process through process_proxy_env. choose_proxy takes
 * the first non-empty variable for the scheme, falls back to the ALL_PROXY pair, and only then
 * lets no_proxy_matches veto the choice. no_proxy_matches walks the comma-separated list once,
 * trying each entry first as an address or CIDR block and, only for hosts that are not addresses,
 * as a domain suffix.
 */
#include "proxy.h"

#include <arpa/inet.h>

#include <array>
#include <charconv>
#include <cstdlib>
#include <initializer_list>

#include "text.h"

namespace {

// Returns the first name, in the given order, whose value is set and non-empty, so an empty
// HTTPS_PROXY falls through to https_proxy.
std::optional<std::string> first_set(const ProxyEnv& env,
                                     std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (auto value = env(name); value && !value->empty()) return value;
  }
  return std::nullopt;
}

// Strips only spaces and tabs, the padding around entries such as " a.org , example.com ".
std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// An IPv4 or IPv6 address in network byte order; `size` is 4 or 16.
struct Address {
  std::array<unsigned char, 16> bytes{};
  int size = 0;
};

std::optional<Address> parse_address(std::string_view text) {
  // A pair of brackets at both ends is dropped so that "[::1]" parses like "::1".
  if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
    text = text.substr(1, text.size() - 2);
  }
  // inet_pton needs a terminated string, which a string_view slice does not give, hence the copy.
  const std::string copy(text);
  Address address;
  if (inet_pton(AF_INET, copy.c_str(), address.bytes.data()) == 1) {
    address.size = 4;
    return address;
  }
  if (inet_pton(AF_INET6, copy.c_str(), address.bytes.data()) == 1) {
    address.size = 16;
    return address;
  }
  return std::nullopt;
}

// Whether `host` lies in `entry`, an address or "address/prefix-length".
// nullopt when the entry is not an address at all.
std::optional<bool> address_entry_matches(std::string_view entry,
                                          const std::optional<Address>& host) {
  std::string_view address_part = entry;
  std::optional<int> prefix;
  if (size_t slash = entry.find('/'); slash != std::string_view::npos) {
    address_part = entry.substr(0, slash);
    std::string_view digits = entry.substr(slash + 1);
    int bits = -1;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), bits);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    prefix = bits;
  }
  std::optional<Address> network = parse_address(address_part);
  if (!network) return std::nullopt;
  if (!host || host->size != network->size) return false;
  const int bits = prefix.value_or(network->size * 8);
  if (bits < 0 || bits > network->size * 8) return false;
  for (int i = 0; i < bits; ++i) {
    const int mask = 0x80 >> (i % 8);
    if ((host->bytes[i / 8] & mask) != (network->bytes[i / 8] & mask)) return false;
  }
  return true;
}

bool domain_entry_matches(std::string_view entry, std::string_view host) {
  if (!entry.empty() && entry.front() == '.') entry.remove_prefix(1);
  if (entry.empty()) return false;
  if (host == entry) return true;
  // Here host is longer than entry, so the byte before the suffix exists and must be a dot:
  // "api.example.com" passes, "badexample.com" fails.
  return ends_with(host, entry) && host[host.size() - entry.size() - 1] == '.';
}

}  // namespace

bool no_proxy_matches(std::string_view no_proxy, std::string_view host) {
  // The host is lowered once and each entry as it is cut out, so matching ignores case on both
  // sides.
  const std::string lower_host = ascii_lower(host);
  const std::optional<Address> host_address = parse_address(lower_host);
  while (!no_proxy.empty()) {
    const size_t comma = no_proxy.find(',');
    const std::string entry = ascii_lower(trim(no_proxy.substr(0, comma)));
    // Consumes the entry and its comma; the last entry has no comma and empties the view. Empty
    // entries, as in "a.org,,b.org", are skipped.
    no_proxy.remove_prefix(comma == std::string_view::npos ? no_proxy.size() : comma + 1);
    if (entry.empty()) continue;
    if (entry == "*") return true;
    if (auto matched = address_entry_matches(entry, host_address)) {
      if (*matched) return true;
      continue;
    }
    // An IP host never meets a domain entry, so "localhost" in the list does not bypass 127.0.0.1.
    if (!host_address && domain_entry_matches(entry, lower_host)) return true;
  }
  return false;
}

std::optional<std::string> choose_proxy(std::string_view scheme, std::string_view host,
                                        const ProxyEnv& env) {
  std::optional<std::string> proxy;
  // REQUEST_METHOD only suppresses the http pair; https variables and ALL_PROXY are read
  // regardless.
  if (scheme == "https") {
    proxy = first_set(env, {"HTTPS_PROXY", "https_proxy"});
  } else if (scheme == "http" && !env("REQUEST_METHOD")) {
    proxy = first_set(env, {"HTTP_PROXY", "http_proxy"});
  }
  if (!proxy) proxy = first_set(env, {"ALL_PROXY", "all_proxy"});
  if (!proxy) return std::nullopt;
  // NO_PROXY is read only once some proxy is chosen and vetoes ALL_PROXY too; a set NO_PROXY hides
  // no_proxy even when it does not match.
  if (auto no_proxy = first_set(env, {"NO_PROXY", "no_proxy"})) {
    if (no_proxy_matches(*no_proxy, host)) return std::nullopt;
  }
  return proxy;
}

// Adapts getenv to ProxyEnv; an empty value comes back as is and first_set treats it as unset.
std::optional<std::string> process_proxy_env(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}
