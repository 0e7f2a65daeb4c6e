/*
 * Tests the redirect rules on a POST that carries a body, three credential headers and two others,
 * so each case shows which of method, body and headers survive. One table covers the switch to
 * GET, another which targets keep credentials, and the last test pins the set of redirect
 * statuses.
 */
#include "redirect.h"

#include <gtest/gtest.h>

namespace {

// Parses a fixture URL, reporting its text when it does not parse.
Url url(const char* text) {
  Result<Url> parsed = parse_url(text);
  EXPECT_TRUE(parsed.ok()) << text;
  return parsed.value();
}

// The lower-case "x-auth" checks that credential headers are found regardless of case.
OutgoingRequest post_with_credentials() {
  return {"POST",
          url("https://api.example.com/start"),
          {{"Authorization", "Token t"},
           {"x-auth", "k"},
           {"Cookie", "c=1"},
           {"Content-Type", "text/plain"},
           {"X-Trace", "1"}},
          std::string("payload")};
}

std::vector<std::string> names(const OutgoingRequest& request) {
  std::vector<std::string> out;
  for (const Header& h : request.headers) out.push_back(h.name);
  return out;
}

// Rows that start as GET only have their method and URL checked afterwards.
TEST(RedirectRules, MethodAndBody) {
  struct Case {
    int status;
    const char* method;
    const char* method_after;
    bool body_kept;
  };
  const Case cases[] = {
      {301, "POST", "GET", false}, {302, "POST", "GET", false}, {303, "POST", "GET", false},
      {307, "POST", "POST", true}, {308, "POST", "POST", true}, {301, "GET", "GET", false},
      {303, "GET", "GET", false},
  };
  for (const Case& c : cases) {
    OutgoingRequest request = post_with_credentials();
    request.method = c.method;
    redirect_request(request, c.status, url("https://api.example.com/next"));
    EXPECT_EQ(request.method, c.method_after) << c.status << " " << c.method;
    if (c.body_kept) {
      EXPECT_EQ(request.body, "payload") << c.status;
      // All five headers stay, credentials included, because the target shares the origin.
      EXPECT_EQ(names(request).size(), 5u) << c.status;
    } else if (std::string(c.method) == "POST") {
      EXPECT_FALSE(request.body) << c.status;
      // Of the fixture's headers only Content-Type goes; credentials stay because the target
      // shares the origin.
      EXPECT_EQ(names(request),
                (std::vector<std::string>{"Authorization", "x-auth", "Cookie", "X-Trace"}));
    }
    EXPECT_EQ(request.url.text, "https://api.example.com/next");
  }
}

TEST(RedirectRules, CredentialsStayWithTheirOrigin) {
  struct Case {
    const char* target;
    bool same;
  };
  // The rows expect an upper-case host and an explicit :443 to count as the same origin; another
  // port, scheme, parent domain or a look-alike with an added suffix do not.
  const Case cases[] = {
      {"https://api.example.com/other", true},
      {"https://API.Example.com:443/other", true},
      {"https://api.example.com:8443/other", false},
      {"http://api.example.com/other", false},
      {"https://example.com/other", false},
      {"https://api.example.com.evil.net/other", false},
  };
  for (const Case& c : cases) {
    OutgoingRequest request = post_with_credentials();
    // 307 keeps method and body, so only the origin rule can change the headers.
    redirect_request(request, 307, url(c.target));
    const std::vector<std::string> expected =
        c.same ? std::vector<std::string>{"Authorization", "x-auth", "Cookie", "Content-Type",
                                          "X-Trace"}
               : std::vector<std::string>{"Content-Type", "X-Trace"};
    EXPECT_EQ(names(request), expected) << c.target;
  }
}

TEST(RedirectRules, RedirectStatuses) {
  for (int status : {301, 302, 303, 307, 308}) EXPECT_TRUE(is_redirect_status(status));
  // 300, 304, 305 and 306 are 3xx codes that must not be followed.
  for (int status : {200, 300, 304, 305, 306, 309, 400}) EXPECT_FALSE(is_redirect_status(status));
}

}  // namespace
