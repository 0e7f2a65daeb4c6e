// The command's one way to read from the GitHub REST API: a GET of a path
// below the API root, with the user's token when one is configured, that
// yields the answer's JSON document. It does not page, retry or look at the
// document's shape; the listing does that.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "result.h"

/// The base URL of GitHub's REST API, fixed at build time; ends in "/".
const char* api_root();

/// api_root() followed by `path` without its leading "/" characters; nothing
/// is escaped ("repos/octo/tools/issues").
std::string github_api_url(std::string_view path);

/// GETs github_api_url(path) with "Accept: application/vnd.github.v3+json"
/// and, when store "github" has an "api-token", "Authorization: Token
/// {token}". A status outside 200-299 fails with "GitHub API request failed
/// ({code} {standard phrase}): {body}"; HTTP client errors come back as they
/// are. A new client is made for each call.
Result<nlohmann::json> github_get(std::string_view path);
