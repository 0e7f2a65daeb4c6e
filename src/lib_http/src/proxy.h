// Which proxy, if any, a request goes through, decided from the environment
// by the tool itself so that the answer is the same on every platform and
// libcurl's own environment reading never takes part:
//   https URLs: HTTPS_PROXY, https_proxy, then ALL_PROXY, all_proxy
//   http URLs:  HTTP_PROXY, http_proxy (both ignored when REQUEST_METHOD is
//               set, as in a CGI script, where HTTP_PROXY could come from a
//               request header), then ALL_PROXY, all_proxy
//   NO_PROXY (else no_proxy): hosts that bypass the proxy.
// An empty variable counts as unset. Proxy URLs are passed on as written.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

/// Looks up one environment variable; nullopt when unset.
using ProxyEnv = std::function<std::optional<std::string>(const char* name)>;

/// The proxy for a request to `host` over `scheme` ("http" or "https"), or
/// nullopt for a direct connection.
std::optional<std::string> choose_proxy(std::string_view scheme, std::string_view host,
                                        const ProxyEnv& env);

/// Whether `host` is listed in a NO_PROXY value: comma-separated entries,
/// "*" for every host, an IP address or CIDR block matching IP hosts, or a
/// domain matching itself and its subdomains (".example.com" and
/// "example.com" both match "api.example.com"). Case-insensitive.
bool no_proxy_matches(std::string_view no_proxy, std::string_view host);

/// The process environment, as the HTTP client reads it.
std::optional<std::string> process_proxy_env(const char* name);
