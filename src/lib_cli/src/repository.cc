// Placeholder; replaced by the libgit2-based identification.
#include "repository.h"

const char* github_host() {
  return TICKLET_GITHUB_HOST;
}

std::string web_url(const RepoId& repo) {
  return std::string("https://") + github_host() + "/" + repo.owner + "/" + repo.name;
}

Result<RepoId> identify_repository() {
  return ErrorChain("not implemented");
}
