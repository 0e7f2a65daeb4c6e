/*
 * Tests repository discovery against repositories built in a fresh GitSandbox. Each case starts
 * from some directory, lets discovery walk upward, and compares the git directory it reports, or
 * its error message, with the expected path or text. Paths are compared as strings, so each
 * reported git directory passes through git_dir first. check_ownership_readable is tested on its
 * own, with a missing path and with "/".
 */
#include "repo_discovery.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "git_sandbox_for_tests.h"

namespace {

namespace fs = std::filesystem;

// libgit2 reports the git directory with a trailing "/". It is stripped so the string equals an
// fs::path built without one: "/s/outer/.git/" becomes "/s/outer/.git". The size check keeps "/"
// itself intact.
std::string git_dir(const GitRepository& repo) {
  std::string path = git_repository_path(repo.get());
  if (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

class Discovery : public ::testing::Test {
 protected:
  // Every make_repo path below is relative to this sandbox's root(), which is fresh for each test.
  GitSandbox sb;
};

TEST_F(Discovery, FindsTheNearestRepositoryWalkingUp) {
  fs::path outer = sb.make_repo("outer");
  fs::path inner = sb.make_repo("outer/nested/inner");
  fs::create_directories(inner / "a" / "b");
  fs::create_directories(outer / "nested" / "plain");

  // inner sits inside outer, and the walk stops at the first repository it meets. So inner/a/b
  // gives inner's .git, while outer/nested/plain, which has no repository of its own, climbs on to
  // outer.
  struct Case {
    fs::path start;
    fs::path expected_git_dir;
  } cases[] = {
      {outer, outer / ".git"},
      {outer / "nested" / "plain", outer / ".git"},
      {inner, inner / ".git"},
      {inner / "a" / "b", inner / ".git"},
      // Starting inside the git directory finds it as a repository of its own.
      {outer / ".git" / "refs", outer / ".git"},
  };
  for (const Case& c : cases) {
    Result<GitRepository> repo = discover_repository_from(c.start.string());
    ASSERT_TRUE(repo.ok()) << c.start << ": " << repo.error().message();
    EXPECT_EQ(git_dir(repo.value()), c.expected_git_dir.string()) << c.start;
  }
}

// A bare repository is found from inside itself. linked has a ".git" file whose "gitdir:" line,
// relative to linked, names the bare repository, and discovery follows it from linked and from
// below it.
TEST_F(Discovery, FindsBareRepositoriesAndFollowsGitfiles) {
  fs::path bare = sb.make_repo("tools.git", "", /*bare=*/true);
  fs::path linked = sb.root() / "linked";
  GitSandbox::append(linked / ".git", "gitdir: ../tools.git\n");
  fs::create_directories(linked / "src");

  for (const fs::path& start : {bare, bare / "refs" / "heads", linked, linked / "src"}) {
    Result<GitRepository> repo = discover_repository_from(start.string());
    ASSERT_TRUE(repo.ok()) << start << ": " << repo.error().message();
    EXPECT_EQ(git_dir(repo.value()), bare.string()) << start;
  }
}

// When nothing is found, the error names the start directory rather than the root where the walk
// ended, and it is a single message with no cause.
TEST_F(Discovery, NoRepositoryNamesTheStartDirectory) {
  fs::path start = sb.root() / "a" / "b";
  fs::create_directories(start);
  Result<GitRepository> repo = discover_repository_from(start.string());
  // The walk is not confined to the sandbox, so a repository above its root would make discovery
  // succeed.
  ASSERT_FALSE(repo.ok()) << "a repository above " << sb.root() << " spoils this test";
  EXPECT_EQ(repo.error().message(),
            "Could not find a git repository in '" + start.string() + "' or in any of its parents");
  EXPECT_EQ(repo.error().messages().size(), 1u);
}

// A regular file and a missing path are rejected before any walk, both with the same message.
TEST_F(Discovery, StartThatIsNoDirectoryIsReported) {
  GitSandbox::append(sb.root() / "file", "x");
  for (fs::path start : {sb.root() / "file", sb.root() / "missing"}) {
    Result<GitRepository> repo = discover_repository_from(start.string());
    ASSERT_FALSE(repo.ok()) << start;
    EXPECT_EQ(repo.error().message(),
              "Failed to access a directory, or path is not a directory: '" + start.string() + "'");
  }
}

// An unreadable ".git" file ends the walk with an error instead of being skipped on the way to
// outer's repository. The streamed text runs only when the assertion fails, that is when repo
// holds a value, so git_dir is safe to call there.
TEST_F(Discovery, BrokenGitfileReportsTheReadersError) {
  fs::path top = sb.make_repo("outer");
  GitSandbox::append(top / "sub" / ".git", "this is not a gitfile\n");
  Result<GitRepository> repo = discover_repository_from((top / "sub").string());
  ASSERT_FALSE(repo.ok()) << "walked past a broken .git file to " << git_dir(repo.value());
  // libgit2's own message, which names the file.
  EXPECT_NE(repo.error().message().find((top / "sub" / ".git").string()), std::string::npos)
      << repo.error().message();
}

// discover_repository takes the process's current directory as its start; ScopedChdir sets that
// directory for this test.
TEST_F(Discovery, CurrentDirectoryIsTheStart) {
  fs::path top = sb.make_repo("top");
  fs::create_directories(top / "deep" / "er");
  ScopedChdir in(top / "deep" / "er");
  Result<GitRepository> repo = discover_repository();
  ASSERT_TRUE(repo.ok()) << repo.error().message();
  EXPECT_EQ(git_dir(repo.value()), (top / ".git").string());
}

// A missing path yields a two-message chain: the header's message first, then the system error as
// its cause.
TEST(OwnershipCheck, UnreadableOwnershipCarriesTheSystemError) {
  const std::string path = "/nonexistent-ticklet-path/.git";
  Result<void> check = check_ownership_readable(path);
  ASSERT_FALSE(check.ok());
  ASSERT_EQ(check.error().messages().size(), 2u);
  EXPECT_EQ(check.error().messages()[0],
            "Could not determine trust level for path '/nonexistent-ticklet-path/.git'.");
  EXPECT_EQ(check.error().messages()[1], "No such file or directory (os error 2)");
  // "/" always exists, so reading its ownership succeeds.
  EXPECT_TRUE(check_ownership_readable("/").ok());
}

}  // namespace
