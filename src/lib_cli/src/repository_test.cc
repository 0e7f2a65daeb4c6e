/*
 * Tests identify_repository end to end. Each case writes config text into a sandboxed repository,
 * runs identification from a chosen directory, and checks owner, name and git directory, or the
 * error chain's messages outermost first. The parameterised suite covers which remote becomes the
 * default, how that remote loads, how insteadOf rewrites reach the fetch URL, and how the URL is
 * checked. choose_default_remote is also tested directly.
 */
#include "repository.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "git_sandbox_for_tests.h"
#include "remote_names.h"

namespace {

namespace fs = std::filesystem;

class Identify : public ::testing::Test {
 protected:
  // identify_repository() run from `dir`.
  Result<RepoId> identify_in(const fs::path& dir) {
    // identify_repository starts from the process's current directory; the ScopedChdir lives only
    // until this call returns.
    ScopedChdir in(dir);
    return identify_repository();
  }

  GitSandbox sb;
};

// Walking up from src/deep must find the same repository as starting at top. git_dir must carry no
// trailing "/", and web_url must rebuild the web address from owner and name.
TEST_F(Identify, SameResultFromTopAndSubdirectory) {
  fs::path top =
      sb.make_repo("work", "[remote \"origin\"]\n\turl = git@github.com:octo/tools.git\n");
  fs::create_directories(top / "src" / "deep");
  for (const fs::path& dir : {top, top / "src" / "deep"}) {
    Result<RepoId> repo = identify_in(dir);
    ASSERT_TRUE(repo.ok()) << dir << ": " << repo.error().message();
    EXPECT_EQ(repo->owner, "octo");
    EXPECT_EQ(repo->name, "tools");
    EXPECT_EQ(repo->git_dir, top / ".git");
    EXPECT_EQ(web_url(repo.value()), "https://github.com/octo/tools");
  }
}

// What one repository configuration gives: "owner/name" or the error's messages.
struct RemoteCase {
  // Used only as the printed name of a failing instance, through PrintTo.
  const char* what;
  std::string repo_config;
  // On success the test compares a one-element vector {"owner/name"}, so both outcomes share this
  // one field.
  std::vector<std::string> expected;  // {"owner/name"} or the messages, outermost first
  // Appended to the sandbox home's .gitconfig. The empty default appends nothing.
  std::string global_config = "";
};

// gtest prints parameter values through PrintTo, so a failing instance shows its description
// instead of raw bytes.
void PrintTo(const RemoteCase& c, std::ostream* out) {
  *out << c.what;
}

// remote("origin", url(x)) yields a remote section header followed by one tab-indented "url = x"
// line.
std::string remote(const std::string& name, const std::string& body) {
  return "[remote \"" + name + "\"]\n" + body;
}
std::string url(const std::string& value) {
  return "\turl = " + value + "\n";
}

class IdentifyRemotes : public Identify, public ::testing::WithParamInterface<RemoteCase> {};

// A case that expects an error still fails if identification succeeds, because {"owner/name"} will
// not equal the expected messages, and the reverse holds too.
TEST_P(IdentifyRemotes, ChoosesAndReadsTheDefaultRemote) {
  const RemoteCase& c = GetParam();
  fs::path top = sb.make_repo("work", c.repo_config);
  GitSandbox::append(sb.home() / ".gitconfig", c.global_config);
  Result<RepoId> repo = identify_in(top);
  if (repo.ok()) {
    EXPECT_EQ(std::vector<std::string>{repo->owner + "/" + repo->name}, c.expected) << c.what;
  } else {
    EXPECT_EQ(repo.error().messages(), c.expected) << c.what;
  }
}

const std::string kOcto = "https://github.com/octo/tools.git";
const std::string kOther = "https://github.com/other/thing.git";

INSTANTIATE_TEST_SUITE_P(
    Configs, IdentifyRemotes,
    ::testing::Values(
        RemoteCase{"origin among several",
                   remote("upstream", url(kOther)) + remote("origin", url(kOcto)),
                   {"octo/tools"}},
        RemoteCase{"several without origin",
                   remote("upstream", url(kOcto)) + remote("fork", url(kOther)),
                   {"Failed to query default remote"}},
        RemoteCase{
            "a single remote, whatever its name", remote("upstream", url(kOcto)), {"octo/tools"}},
        RemoteCase{
            "a single remote with dots in its name", remote("my.fork", url(kOcto)), {"octo/tools"}},
        RemoteCase{"no remote", "", {"Failed to query default remote"}},
        RemoteCase{"an empty section counts as a remote",
                   remote("upstream", url(kOcto)) + remote("fork", ""),
                   {"Failed to query default remote"}},
        RemoteCase{"an empty section in the global file counts too",
                   remote("upstream", url(kOcto)),
                   {"Failed to query default remote"},
                   remote("fork", "")},
        RemoteCase{
            "a remote from the global file", "", {"octo/tools"}, remote("origin", url(kOcto))},
        RemoteCase{"empty origin section",
                   remote("origin", ""),
                   {"No default remote configured", "remote 'origin' does not exist"}},
        RemoteCase{"origin with only a refspec",
                   remote("origin", "\tfetch = +refs/heads/*:refs/remotes/origin/*\n"),
                   {"No default remote configured", "remote 'origin' does not exist"}},
        RemoteCase{
            "origin with an empty url",
            remote("origin", url("")),
            {"No default remote configured", "remote 'origin' has neither a url nor a pushurl"}},
        RemoteCase{"a refspec that does not parse",
                   remote("origin", url(kOcto) + "\tfetch = bad refspec::x\n"),
                   {"No default remote configured", "'bad refspec::x' is not a valid refspec."}},
        RemoteCase{
            "an invalid tagOpt",
            remote("origin", url(kOcto) + "\ttagOpt = --all\n"),
            {"No default remote configured",
             "invalid value '--all' for remote.origin.tagOpt (expected --tags or --no-tags)"}},
        RemoteCase{"a valid tagOpt",
                   remote("origin", url(kOcto) + "\ttagOpt = --no-tags\n"),
                   {"octo/tools"}},
        RemoteCase{"only a push url",
                   remote("origin", "\tpushurl = " + kOcto + "\n"),
                   {"Failed to determine remote URL"}},
        RemoteCase{
            "a url that does not parse",
            remote("origin", url("https://github.com:x/a/b")),
            {"No default remote configured", "Invalid port in URL 'https://github.com:x/a/b'"}},
        RemoteCase{"rewrite rule in the repository",
                   "[url \"https://github.com/\"]\n\tinsteadOf = gh:\n" +
                       remote("origin", url("gh:octo/tools")),
                   {"octo/tools"}},
        RemoteCase{"rewrite rule in the global file",
                   remote("origin", url("gh:octo/tools")),
                   {"octo/tools"},
                   "[url \"https://github.com/\"]\n\tinsteadOf = gh:\n"},
        RemoteCase{"the longest rewrite prefix wins",
                   "[url \"https://github.com/\"]\n\tinsteadOf = gh:\n"
                   "[url \"https://github.com/octo/\"]\n\tinsteadOf = gh:o/\n" +
                       remote("origin", url("gh:o/tools")),
                   {"octo/tools"}},
        RemoteCase{"pushInsteadOf does not touch the fetch url",
                   "[url \"https://github.com/\"]\n\tpushInsteadOf = gh:\n" +
                       remote("origin", url("gh:octo/tools")),
                   {"Remote URL is not GitHub"}},  // "gh" read as an scp-like host
        RemoteCase{"another host",
                   remote("origin", url("git@gitlab.com:octo/tools.git")),
                   {"Remote URL is not GitHub"}},
        RemoteCase{"a local path",
                   remote("origin", url("/srv/git/tools.git")),
                   {"No host found in remote URL"}}));

// An empty set gives no default, and a single name is chosen whatever it is. Among several names
// only "origin" is chosen; without it the result is nullopt.
TEST(ChooseDefaultRemote, FollowsTheFetchDefault) {
  using Names = std::set<std::string>;
  EXPECT_EQ(choose_default_remote(Names{}), std::nullopt);
  EXPECT_EQ(choose_default_remote(Names{"zeta"}), "zeta");
  EXPECT_EQ(choose_default_remote(Names{"a", "origin", "z"}), "origin");
  EXPECT_EQ(choose_default_remote(Names{"a", "z"}), std::nullopt);
}

}  // namespace
