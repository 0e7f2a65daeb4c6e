// Owner and name come out of the path text; invalid UTF-8 in the path is
// replaced rather than refused, so an odd byte shows up in the result
// instead of hiding the repository.
#include "github_remote.h"

#include "text.h"

Result<OwnerAndName> owner_and_name_from_url(const RemoteUrl& url, std::string_view github_host) {
  if (!url.host) return ErrorChain("No host found in remote URL");
  if (*url.host != github_host) return ErrorChain("Remote URL is not GitHub");

  std::string path = to_utf8_lossy(url.path);
  if (url.scheme == "http" || url.scheme == "https") {
    if (!path.starts_with('/')) return ErrorChain("Malformed remote URL");
    path.erase(0, 1);
  } else if (url.scheme == "ssh") {
    // The URL form has a leading "/", the scp-like form has none.
    if (path.starts_with('/')) path.erase(0, 1);
  } else {
    return ErrorChain("Unsupported URL scheme");
  }

  if (ends_with(path, ".git")) path.resize(path.size() - 4);

  size_t slash = path.find('/');
  if (slash == std::string::npos) return ErrorChain("URL does not contain user/repo");
  return OwnerAndName{path.substr(0, slash), path.substr(slash + 1)};
}
