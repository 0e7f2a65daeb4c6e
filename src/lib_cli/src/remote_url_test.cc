#include "remote_url.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct SplitCase {
  const char* url;
  const char* scheme;
  std::optional<std::string> host;
  const char* path;
};

void PrintTo(const SplitCase& c, std::ostream* out) {
  *out << c.url;
}

class SplitRemoteUrl : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitRemoteUrl, GivesSchemeHostAndPath) {
  const SplitCase& c = GetParam();
  Result<RemoteUrl> url = split_remote_url(c.url);
  ASSERT_TRUE(url.ok()) << c.url << ": " << url.error().message();
  EXPECT_EQ(url->scheme, c.scheme) << c.url;
  EXPECT_EQ(url->host, c.host) << c.url;
  EXPECT_EQ(url->path, c.path) << c.url;
}

const std::optional<std::string> kNoHost;

INSTANTIATE_TEST_SUITE_P(
    Forms, SplitRemoteUrl,
    ::testing::Values(
        // The accepted forms users write for a GitHub remote.
        SplitCase{"https://github.com/octo/tools.git", "https", "github.com", "/octo/tools.git"},
        SplitCase{"https://github.com/octo/tools", "https", "github.com", "/octo/tools"},
        SplitCase{"http://github.com/octo/tools", "http", "github.com", "/octo/tools"},
        SplitCase{"https://user@GitHub.COM:443/octo/tools.git", "https", "github.com",
                  "/octo/tools.git"},
        SplitCase{"https://user:secret@github.com/octo/tools", "https", "github.com",
                  "/octo/tools"},
        SplitCase{"git@github.com:octo/tools.git", "ssh", "github.com", "octo/tools.git"},
        SplitCase{"ssh://git@github.com/octo/tools.git", "ssh", "github.com", "/octo/tools.git"},
        SplitCase{"ssh://git@github.com:2222/octo/tools.git", "ssh", "github.com",
                  "/octo/tools.git"},
        SplitCase{"git+ssh://github.com/octo/tools", "ssh", "github.com", "/octo/tools"},
        SplitCase{"HTTPS://GITHUB.com/Octo/Tools", "https", "github.com", "/Octo/Tools"},
        // http(s) without a path gets "/"; ssh and git keep theirs as written.
        SplitCase{"https://github.com", "https", "github.com", "/"},
        SplitCase{"ssh://github.com", "ssh", "github.com", ""},
        // "~" after the first "/" drops the slash for ssh and git only.
        SplitCase{"ssh://git@github.com/~octo/tools", "ssh", "github.com", "~octo/tools"},
        SplitCase{"git://github.com/~octo/tools", "git", "github.com", "~octo/tools"},
        SplitCase{"https://github.com/~octo/tools", "https", "github.com", "/~octo/tools"},
        SplitCase{"git://github.com/octo/tools.git", "git", "github.com", "/octo/tools.git"},
        // scp-like: the path is the text after the colon, as written.
        SplitCase{"github.com:octo/tools", "ssh", "github.com", "octo/tools"},
        SplitCase{"git@GitHub.com:/octo/tools", "ssh", "github.com", "/octo/tools"},
        SplitCase{"git@github.com:~octo/tools", "ssh", "github.com", "~octo/tools"},
        SplitCase{"[git@github.com:22]:octo/tools", "ssh", "github.com", "octo/tools"},
        SplitCase{"git@[::1]:octo/tools", "ssh", "::1", "octo/tools"},
        // Local paths and file URLs have no host.
        SplitCase{"/srv/git/tools.git", "file", kNoHost, "/srv/git/tools.git"},
        SplitCase{"../tools", "file", kNoHost, "../tools"},
        SplitCase{"./odd:name", "file", kNoHost, "./odd:name"},
        SplitCase{"file:///srv/git/tools.git", "file", kNoHost, "/srv/git/tools.git"},
        SplitCase{"file://github.com/octo/tools", "file", kNoHost, "github.com/octo/tools"},
        // An empty host is no host.
        SplitCase{"https:///octo/tools", "https", kNoHost, "/octo/tools"},
        SplitCase{"git@:octo/tools", "ssh", kNoHost, "octo/tools"},
        // Schemes git does not know are reported as written (lower-cased).
        SplitCase{"Foo://github.com/octo/tools", "foo", "github.com", "/octo/tools"},
        // Bytes in the path pass through untouched.
        SplitCase{"https://github.com/oct\xFF/tools", "https", "github.com", "/oct\xFF/tools"}));

TEST(SplitRemoteUrlErrors, PortThatIsNotANumberIsRefused) {
  for (const char* url : {"https://github.com:http/octo/tools", "ssh://[::1/octo/tools"}) {
    Result<RemoteUrl> split = split_remote_url(url);
    ASSERT_FALSE(split.ok()) << url;
    EXPECT_NE(split.error().message().find(url), std::string::npos) << split.error().message();
  }
}

}  // namespace
