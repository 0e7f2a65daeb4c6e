// The listing: one row per issue of GitHub's answer, in the answer's order:
// short link (blue), #number (green), [labels], title (yellow).
#pragma once

#include <filesystem>

#include <nlohmann/json_fwd.hpp>

#include "repository.h"
#include "result.h"

/// Writes the rows to standard output and saves the short-link cache after
/// the last one. A malformed issue ends the listing with its message; the
/// rows before it stay and the cache file is left as it was.
Result<void> list_issues(const nlohmann::json& issues, const RepoId& repo,
                         const std::filesystem::path& git_dir);
