/*
 * Runs owner_and_name_from_url on what split_remote_url makes of each URL, checked against the
 * host "github.com", so each table row tests the split and the GitHub rules together. A row gives
 * either the expected owner and name or the one error message expected. Two more tests build a
 * RemoteUrl by hand to reach what URL text cannot: an http path with no leading "/", and a
 * caller-chosen host compared in a different case.
 */
#include "github_remote.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Expected owner and name, or the expected error message when `error` is set.
struct OwnerNameCase {
  const char* url;
  const char* owner;
  const char* name;
  // Null for rows that must succeed; fails() leaves owner and name empty, and a failing row never
  // reads them.
  const char* error = nullptr;
};

// GoogleTest finds this through argument-dependent lookup, so a failing row is named by its URL
// even when it holds raw bytes such as \xFF.
void PrintTo(const OwnerNameCase& c, std::ostream* out) {
  *out << c.url;
}

OwnerNameCase ok(const char* url, const char* owner, const char* name) {
  return {url, owner, name, nullptr};
}
OwnerNameCase fails(const char* url, const char* message) {
  return {url, "", "", message};
}

// The fixture takes the name of the result struct, so inside this namespace the struct must be
// written ::OwnerAndName, as the test body does.
class OwnerAndName : public ::testing::TestWithParam<OwnerNameCase> {};

TEST_P(OwnerAndName, FollowsTheRules) {
  const OwnerNameCase& c = GetParam();
  Result<RemoteUrl> url = split_remote_url(c.url);
  // The split must succeed for failing rows too: every expected error comes from
  // owner_and_name_from_url, none from the split.
  ASSERT_TRUE(url.ok()) << c.url;
  Result<::OwnerAndName> result = owner_and_name_from_url(url.value(), "github.com");
  if (c.error) {
    // The streamed text is built only when the assertion fails, that is when result is ok, so
    // owner and name exist when read there.
    ASSERT_FALSE(result.ok()) << c.url << " gave " << result->owner << " / " << result->name;
    EXPECT_EQ(result.error().message(), c.error) << c.url;
    // One message means the root cause alone, with no context added on top.
    EXPECT_EQ(result.error().messages().size(), 1u) << c.url;
    return;
  }
  ASSERT_TRUE(result.ok()) << c.url << ": " << result.error().message();
  EXPECT_EQ(result->owner, c.owner) << c.url;
  EXPECT_EQ(result->name, c.name) << c.url;
}

INSTANTIATE_TEST_SUITE_P(
    Urls, OwnerAndName,
    ::testing::Values(ok("https://github.com/octo/tools.git", "octo", "tools"),
                      ok("https://github.com/octo/tools", "octo", "tools"),
                      ok("http://github.com/octo/tools", "octo", "tools"),
                      ok("https://user@GITHUB.com:443/octo/tools.git", "octo", "tools"),
                      ok("git@github.com:octo/tools.git", "octo", "tools"),
                      ok("ssh://git@github.com/octo/tools.git", "octo", "tools"),
                      ok("ssh://git@github.com:22/octo/tools.git", "octo", "tools"),
                      // Only one lower-case ".git" goes, and only at the very end.
                      ok("https://github.com/octo/tools/", "octo", "tools/"),
                      ok("https://github.com/octo/tools/issues", "octo", "tools/issues"),
                      ok("https://github.com/octo/tools.git/", "octo", "tools.git/"),
                      ok("https://github.com/octo/tools.GIT", "octo", "tools.GIT"),
                      ok("https://github.com/octo/tools.git.git", "octo", "tools.git"),
                      // Either side of the first "/" may be empty.
                      ok("https://github.com/octo/", "octo", ""),
                      ok("https://github.com//tools", "", "tools"),
                      // ssh strips one leading "/", in the scp-like form too, and only one.
                      ok("git@github.com:/octo/tools", "octo", "tools"),
                      ok("ssh://git@github.com//octo/tools", "", "octo/tools"),
                      // Invalid UTF-8 becomes U+FFFD instead of failing.
                      ok("https://github.com/oct\xFF/tools", "oct\xEF\xBF\xBD", "tools"),
                      fails("https://github.com", "URL does not contain user/repo"),
                      fails("https://github.com/", "URL does not contain user/repo"),
                      fails("https://github.com/octo", "URL does not contain user/repo"),
                      fails("git@github.com:tools.git", "URL does not contain user/repo"),
                      fails("/srv/git/tools.git", "No host found in remote URL"),
                      fails("file:///srv/git/tools.git", "No host found in remote URL"),
                      fails("https:///octo/tools", "No host found in remote URL"),
                      fails("https://gitlab.com/octo/tools", "Remote URL is not GitHub"),
                      fails("https://www.github.com/octo/tools", "Remote URL is not GitHub"),
                      fails("https://github.com./octo/tools", "Remote URL is not GitHub"),
                      fails("git://gitlab.com/octo/tools.git", "Remote URL is not GitHub"),
                      // The host check comes before the scheme check.
                      fails("git://github.com/octo/tools.git", "Unsupported URL scheme"),
                      fails("file://github.com/octo/tools", "No host found in remote URL"),
                      fails("ftp://github.com/octo/tools", "Unsupported URL scheme")));

TEST(OwnerAndNameRules, HttpPathWithoutLeadingSlashIsMalformed) {
  // No URL text splits this way; the rule still guards the split's contract.
  RemoteUrl url{"https", "github.com", "octo/tools"};
  // The http branch refuses this path for lacking its leading "/" before looking for ".git" or a
  // split.
  Result<::OwnerAndName> result = owner_and_name_from_url(url, "github.com");
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().message(), "Malformed remote URL");
}

// The host to match is the caller's argument, and its case counts: "ghe.example" matches itself
// but not "GHE.example".
TEST(OwnerAndNameRules, HostComparisonIsByteForByte) {
  RemoteUrl url{"https", "ghe.example", "/octo/tools"};
  EXPECT_TRUE(owner_and_name_from_url(url, "ghe.example").ok());
  EXPECT_EQ(owner_and_name_from_url(url, "GHE.example").error().message(),
            "Remote URL is not GitHub");
}

}  // namespace
