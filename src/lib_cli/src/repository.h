// Which GitHub repository is behind the working tree around the current
// directory: owner and name from the default remote's URL, and the git
// directory, where the short-link cache lives.
#pragma once

#include <filesystem>
#include <string>

#include "result.h"

/// The host name of GitHub's web site, fixed at build time.
const char* github_host();

struct RepoId {
  std::string owner;
  std::string name;  // may itself contain "/"
  /// Absolute, as libgit2 reports it, without a trailing "/" (for an
  /// ordinary working tree: "{top}/.git").
  std::filesystem::path git_dir;
};

/// "https://{github_host}/{owner}/{name}", owner and name as they are.
std::string web_url(const RepoId& repo);

/// Finds the repository around ".", picks its default remote and splits that
/// remote's URL into owner and name.
Result<RepoId> identify_repository();
