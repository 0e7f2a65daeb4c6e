// The listing: one row per issue of GitHub's answer, in the answer's order:
// short link (blue), #number (green), [labels], title (yellow).
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "repository.h"
#include "result.h"

/// Where a row's link comes from, given the issue URL.
using LinkSource = std::function<Result<std::string>(const std::string& issue_url)>;
/// Where the pieces of the rows go, one piece at a time.
using RowSink = std::function<void(std::string_view piece)>;

/// Checks and writes every row of `issues`, piece by piece; stops at the
/// first malformed issue with its message.
Result<void> write_issue_rows(const nlohmann::json& issues, const std::string& web_url,
                              const LinkSource& links, const RowSink& out);

/// Writes the rows to standard output and saves the short-link cache after
/// the last one. A malformed issue ends the listing with its message; the
/// rows before it stay and the cache file is left as it was.
Result<void> list_issues(const nlohmann::json& issues, const RepoId& repo,
                         const std::filesystem::path& git_dir);
