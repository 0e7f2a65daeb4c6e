// The remotes a repository's configuration defines, and the choice of the
// default one among them. It loads no remote and reads no URL.
#pragma once

#include <optional>
#include <set>
#include <string>

#include "git_library.h"
#include "result.h"

/// Distinct subsection names of all remote sections in the configuration
/// libgit2 reads for `repo` (system, XDG, global and repository files),
/// sections without any key included.
Result<std::set<std::string>> remote_names(git_repository* repo);

/// The remote used for fetching: the only one, or "origin" among several;
/// nothing when there is no remote or several without "origin".
std::optional<std::string> choose_default_remote(const std::set<std::string>& names);
