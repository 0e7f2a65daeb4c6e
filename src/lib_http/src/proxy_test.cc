/*
 * Table tests for the proxy choice and the NO_PROXY matcher, each row carrying its own environment
 * and expected outcome. lookup_in turns a row's map into a ProxyEnv, so choose_proxy runs against
 * a fake environment instead of the process one. Each failure is labelled with the row's
 * description, or its list and host, so one failing row can be found among many.
 */
#include "proxy.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// One row of the choice table: a label, the variables that are set, the request's scheme and host,
// and the expected proxy or nullopt for a direct connection.
struct ChoiceCase {
  const char* what;
  std::map<std::string, std::string> env;
  const char* scheme;
  const char* host;
  std::optional<std::string> proxy;
};

// The lambda keeps a reference to env, so it must not outlive the map; here each one lives only
// within the check that builds it.
ProxyEnv lookup_in(const std::map<std::string, std::string>& env) {
  return [&env](const char* name) -> std::optional<std::string> {
    auto found = env.find(name);
    // A missing name acts as unset; a name mapped to "" is returned and left to the code under
    // test to treat as unset.
    if (found == env.end()) return std::nullopt;
    return found->second;
  };
}

TEST(ProxyChoice, FollowsTheEnvironment) {
  // Two different proxies let each row show which variable won, not only that some proxy was
  // picked.
  const std::string p1 = "http://p1:8080", p2 = "http://p2:8080";
  // Rows cover precedence: upper case before lower case, the scheme variable before ALL_PROXY,
  // NO_PROXY before no_proxy, and NO_PROXY vetoing whichever proxy was chosen; in "NO_PROXY wins
  // over no_proxy" the non-matching "x" hides a matching no_proxy.
  const ChoiceCase cases[] = {
      {"nothing set", {}, "https", "api.github.com", std::nullopt},
      {"HTTPS_PROXY for https", {{"HTTPS_PROXY", p1}}, "https", "h", p1},
      {"https_proxy when upper case unset", {{"https_proxy", p1}}, "https", "h", p1},
      {"upper case wins", {{"HTTPS_PROXY", p1}, {"https_proxy", p2}}, "https", "h", p1},
      {"empty counts as unset", {{"HTTPS_PROXY", ""}, {"https_proxy", p2}}, "https", "h", p2},
      {"HTTPS_PROXY not for http", {{"HTTPS_PROXY", p1}}, "http", "h", std::nullopt},
      {"HTTP_PROXY not for https", {{"HTTP_PROXY", p1}}, "https", "h", std::nullopt},
      {"HTTP_PROXY for http", {{"HTTP_PROXY", p1}}, "http", "h", p1},
      {"http_proxy for http", {{"http_proxy", p1}}, "http", "h", p1},
      {"CGI ignores HTTP_PROXY",
       {{"HTTP_PROXY", p1}, {"http_proxy", p1}, {"REQUEST_METHOD", "GET"}},
       "http",
       "h",
       std::nullopt},
      {"CGI still honours ALL_PROXY",
       {{"HTTP_PROXY", p1}, {"ALL_PROXY", p2}, {"REQUEST_METHOD", "GET"}},
       "http",
       "h",
       p2},
      {"CGI leaves https alone",
       {{"HTTPS_PROXY", p1}, {"REQUEST_METHOD", "GET"}},
       "https",
       "h",
       p1},
      {"ALL_PROXY for https", {{"ALL_PROXY", p1}}, "https", "h", p1},
      {"all_proxy for http", {{"all_proxy", p1}}, "http", "h", p1},
      {"scheme proxy before ALL_PROXY", {{"HTTPS_PROXY", p1}, {"ALL_PROXY", p2}}, "https", "h", p1},
      {"NO_PROXY bypasses",
       {{"HTTPS_PROXY", p1}, {"NO_PROXY", "github.com"}},
       "https",
       "api.github.com",
       std::nullopt},
      {"NO_PROXY bypasses ALL_PROXY too",
       {{"ALL_PROXY", p1}, {"NO_PROXY", "h"}},
       "https",
       "h",
       std::nullopt},
      {"no_proxy when upper case unset",
       {{"HTTPS_PROXY", p1}, {"no_proxy", "h"}},
       "https",
       "h",
       std::nullopt},
      {"NO_PROXY wins over no_proxy",
       {{"HTTPS_PROXY", p1}, {"NO_PROXY", "x"}, {"no_proxy", "h"}},
       "https",
       "h",
       p1},
      {"other hosts still proxied",
       {{"HTTPS_PROXY", p1}, {"NO_PROXY", "github.com"}},
       "https",
       "gitlab.com",
       p1},
      {"star bypasses all", {{"HTTPS_PROXY", p1}, {"NO_PROXY", "*"}}, "https", "h", std::nullopt},
      {"proxy URL passed on as written",
       {{"HTTPS_PROXY", "socks5h://u:p@q:1"}},
       "https",
       "h",
       "socks5h://u:p@q:1"},
  };
  // Each row gets a fresh ProxyEnv over its own map.
  for (const ChoiceCase& c : cases) {
    EXPECT_EQ(choose_proxy(c.scheme, c.host, lookup_in(c.env)), c.proxy) << c.what;
  }
}

// Covers the three kinds of entry and how they interact: domain entries match only at label
// boundaries, address entries match only hosts of the same family, and names and addresses never
// match each other.
TEST(NoProxy, MatchesDomainsAddressesAndBlocks) {
  struct Case {
    const char* list;
    const char* host;
    bool bypass;
  };
  // The /33 row shows an over-long prefix matching nothing; "0.1" is not a dotted-quad address for
  // inet_pton, and since the host is an address it is not tried as a domain either.
  const Case cases[] = {
      {"example.com", "example.com", true},
      {"example.com", "api.example.com", true},
      {".example.com", "api.example.com", true},
      {".example.com", "example.com", true},
      {"example.com", "badexample.com", false},
      {"example.com", "example.com.evil.net", false},
      {"Example.COM", "API.example.com", true},
      {" a.org , example.com ", "example.com", true},
      {"a.org,,b.org", "c.org", false},
      {"", "example.com", false},
      {"*", "anything.at.all", true},
      {"a.org,*", "127.0.0.1", true},
      {"127.0.0.1", "127.0.0.1", true},
      {"127.0.0.1", "127.0.0.2", false},
      {"127.0.0.0/8", "127.1.2.3", true},
      {"10.0.0.0/8", "127.0.0.1", false},
      {"192.168.1.0/24", "192.168.1.77", true},
      {"192.168.1.0/24", "192.168.2.1", false},
      {"10.0.0.0/33", "10.0.0.1", false},
      {"::1", "::1", true},
      {"[::1]", "::1", true},
      {"fe80::/10", "fe80::1", true},
      {"fe80::/10", "::1", false},
      {"127.0.0.1", "::ffff:127.0.0.2", false},
      {"127.0.0.1", "localhost", false},
      {"localhost", "127.0.0.1", false},
      {"0.1", "10.0.0.1", false},
  };
  // List and host are printed together because several rows share a list.
  for (const Case& c : cases) {
    EXPECT_EQ(no_proxy_matches(c.list, c.host), c.bypass) << c.list << " / " << c.host;
  }
}

}  // namespace
