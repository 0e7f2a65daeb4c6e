/*
 * Checks libcurl-backed URL parsing: how input is normalised, how it splits into scheme, host and
 * port, which inputs are refused, and how Location-style references resolve.
 */
#include "url.h"

#include <gtest/gtest.h>

namespace {

TEST(UrlParsing, NormalisesAndSplits) {
  struct Case {
    const char* input;
    const char* text;
    const char* scheme;
    const char* host;
    int port;
  };
  // Text keeps the host's case and an IPv6 host's brackets, while the host field drops both; a
  // bare host gains "/"; a space becomes %20; a missing port takes the scheme's default.
  const Case cases[] = {
      {"https://api.github.com", "https://api.github.com/", "https", "api.github.com", 443},
      {"HTTP://Example.COM:8080/a?b#c", "http://Example.COM:8080/a?b#c", "http", "example.com",
       8080},
      {"https://h/a b", "https://h/a%20b", "https", "h", 443},
      {"https://[::1]:8443/x", "https://[::1]:8443/x", "https", "::1", 8443},
      {"https://api.github.com/repos//tools/issues", "https://api.github.com/repos//tools/issues",
       "https", "api.github.com", 443},
  };
  for (const Case& c : cases) {
    Result<Url> url = parse_url(c.input);
    ASSERT_TRUE(url.ok()) << c.input;
    EXPECT_EQ(url->text, c.text);
    EXPECT_EQ(url->scheme, c.scheme);
    EXPECT_EQ(url->host, c.host);
    EXPECT_EQ(url->port, c.port);
  }
}

TEST(UrlParsing, RejectsWhatDoesNotParse) {
  for (const char* bad : {"not a url", "https://h:99999/", "https://h/a\nb", "", "https://"}) {
    Result<Url> url = parse_url(bad);
    ASSERT_FALSE(url.ok()) << bad;
    EXPECT_FALSE(url.error().message().empty());
  }
  EXPECT_FALSE(parse_url(std::string("https://h/a\0b", 13)).ok());
}

TEST(UrlParsing, ResolvesLocations) {
  Result<Url> base = parse_url("https://h:8443/a/b?q=1");
  ASSERT_TRUE(base.ok());
  struct Case {
    const char* location;
    const char* text;
  };
  // Against /a/b, "c" replaces b and "../c" climbs to the root; "//other" keeps only the scheme,
  // so the port falls back to 443; ftp resolves because any scheme parses.
  const Case cases[] = {
      {"c", "https://h:8443/a/c"},
      {"/c", "https://h:8443/c"},
      {"../c?x=y", "https://h:8443/c?x=y"},
      {"//other/p", "https://other/p"},
      {"http://elsewhere:81/", "http://elsewhere:81/"},
      {"ftp://files/x", "ftp://files/x"},
  };
  for (const Case& c : cases) {
    Result<Url> resolved = resolve_url(base.value(), c.location);
    ASSERT_TRUE(resolved.ok()) << c.location;
    EXPECT_EQ(resolved->text, c.text);
  }
}

}  // namespace
