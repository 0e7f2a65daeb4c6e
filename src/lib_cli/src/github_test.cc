/*
 * Checks github_api_url against api_root(): any run of leading slashes is dropped, inner doubled
 * slashes and extra segments stay, and an empty path gives the root itself.
 */
#include "github.h"

#include <gtest/gtest.h>

namespace {

TEST(GithubApiUrl, LeadingSlashesAreDroppedAndNothingElseChanges) {
  const std::string root = api_root();
  ASSERT_FALSE(root.empty());
  EXPECT_EQ(root.back(), '/');
  EXPECT_EQ(github_api_url("repos/octo/tools/issues"), root + "repos/octo/tools/issues");
  EXPECT_EQ(github_api_url("///repos/octo/tools/issues"), root + "repos/octo/tools/issues");
  EXPECT_EQ(github_api_url("repos//tools/issues"), root + "repos//tools/issues");
  EXPECT_EQ(github_api_url("repos/o/a/b/issues"), root + "repos/o/a/b/issues");
  EXPECT_EQ(github_api_url(""), root);
}

}  // namespace
