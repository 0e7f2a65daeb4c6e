// Identification in the order users see its failures: find the repository,
// choose the default remote, load it, then check and split its fetch URL.
// The libgit2 repository is closed before returning; RepoId keeps only the
// git directory's path.
#include "repository.h"

#include <string_view>

#include "git_library.h"
#include "github_remote.h"
#include "remote_loading.h"
#include "remote_names.h"
#include "remote_url.h"
#include "repo_discovery.h"

const char* github_host() {
  return TICKLET_GITHUB_HOST;
}

std::string web_url(const RepoId& repo) {
  return std::string("https://") + github_host() + "/" + repo.owner + "/" + repo.name;
}

namespace {

// libgit2 reports the git directory with a trailing "/"; RepoId holds it
// without one, like any other directory path.
std::filesystem::path git_dir_of(git_repository* repo) {
  std::string_view path = git_repository_path(repo);
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  return std::filesystem::path(std::string(path));
}

}  // namespace

Result<RepoId> identify_repository() {
  Result<GitRepository> repo = discover_repository();
  if (!repo) return std::move(repo).error();

  Result<std::set<std::string>> names = remote_names(repo->get());
  if (!names) return std::move(names).error();
  std::optional<std::string> remote_name = choose_default_remote(names.value());
  if (!remote_name) return ErrorChain("Failed to query default remote");

  Result<GitRemote> remote = load_remote(repo->get(), *remote_name);
  if (!remote) return std::move(remote).error();

  // git_remote_url is the fetch URL after the insteadOf rules of every level.
  const char* fetch_url = git_remote_url(remote->get());
  if (fetch_url == nullptr) return ErrorChain("Failed to determine remote URL");
  Result<RemoteUrl> url = split_remote_url(fetch_url);
  if (!url) return std::move(url).error().add_context("No default remote configured");

  Result<OwnerAndName> owner_and_name = owner_and_name_from_url(url.value(), github_host());
  if (!owner_and_name) return std::move(owner_and_name).error();

  return RepoId{std::move(owner_and_name->owner), std::move(owner_and_name->name),
                git_dir_of(repo->get())};
}
