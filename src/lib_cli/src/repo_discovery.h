// Finds and opens the git repository around a directory: walks from the
// directory up through its parents, stopping at the root or at the first
// parent on another device. It consults no environment variable (no ceiling
// directories, no GIT_DIR) and does not decide which remote to use.
#pragma once

#include <string>

#include "git_library.h"
#include "result.h"

/// The repository around the current working directory.
Result<GitRepository> discover_repository();

/// The repository around `start`, an absolute path without a trailing "/"
/// (except for the root itself).
Result<GitRepository> discover_repository_from(const std::string& start);

/// Succeeds when the ownership of `path` can be read; otherwise "Could not
/// determine trust level for path '{path}'." with the system error as cause.
Result<void> check_ownership_readable(const std::string& path);
