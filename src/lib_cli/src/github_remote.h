// The command's own rules on a split remote URL: the host must be GitHub's,
// the scheme must be one that GitHub serves repositories over, and the path
// must read "{owner}/{name}" with an optional ".git". It does not look at
// user, password or port, and does not check owner or name any further.
#pragma once

#include <string>
#include <string_view>

#include "remote_url.h"
#include "result.h"

struct OwnerAndName {
  std::string owner;
  std::string name;  // everything after the first "/"; may be empty or contain "/"
};

/// Checks, in this order: a host at all ("No host found in remote URL"), the
/// host equal to `github_host` byte for byte ("Remote URL is not GitHub"), the
/// scheme ("Malformed remote URL", "Unsupported URL scheme"), then splits the
/// path ("URL does not contain user/repo").
Result<OwnerAndName> owner_and_name_from_url(const RemoteUrl& url, std::string_view github_host);
