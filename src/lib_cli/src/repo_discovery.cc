// The walk is our own so that its failures carry the messages users see
// (libgit2's search reports every miss alike); libgit2 decides, one directory
// at a time, whether a directory holds a repository (a ".git" directory or
// gitfile, or the directory itself being a bare repository) and opens it.
// The walk works on the physical path from getcwd() and compares devices
// with the start directory's. Ownership is only read, never judged: libgit2's
// owner validation is off, so a repository of another user is used as is,
// and only a failure to read the ownership at all stops the search.
#include "repo_discovery.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

namespace {

std::string parent_of(const std::string& dir) {
  size_t slash = dir.rfind('/');
  if (slash == 0 || slash == std::string::npos) return "/";
  return dir.substr(0, slash);
}

// Opens the repository that `dir` itself holds, without searching further;
// a null handle when there is none.
Result<GitRepository> open_repository_at(const std::string& dir) {
  git_repository* raw = nullptr;
  int code = git_repository_open_ext(&raw, dir.c_str(), GIT_REPOSITORY_OPEN_NO_SEARCH, nullptr);
  if (code == 0) return GitRepository(raw);
  if (code == GIT_ENOTFOUND) {
    git_error_clear();
    return GitRepository();
  }
  return git_library_error();
}

ErrorChain not_found(const std::string& start) {
  return ErrorChain("Could not find a git repository in '" + start + "' or in any of its parents");
}

}  // namespace

Result<void> check_ownership_readable(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) {
    return ErrorChain::from_os_error(errno).add_context(
        "Could not determine trust level for path '" + path + "'.");
  }
  return {};
}

Result<GitRepository> discover_repository_from(const std::string& start) {
  prepare_git_library();

  struct stat start_info;
  if (::stat(start.c_str(), &start_info) != 0 || !S_ISDIR(start_info.st_mode)) {
    return ErrorChain("Failed to access a directory, or path is not a directory: '" + start + "'");
  }

  std::string dir = start;
  for (;;) {
    Result<GitRepository> repo = open_repository_at(dir);
    if (!repo) return std::move(repo).error();
    if (repo.value()) {
      Result<void> trust = check_ownership_readable(dir);
      if (!trust) return std::move(trust).error();
      return std::move(repo).value();
    }

    if (dir == "/") return not_found(start);
    std::string parent = parent_of(dir);
    struct stat parent_info;
    if (::stat(parent.c_str(), &parent_info) != 0) return not_found(start);
    if (parent_info.st_dev != start_info.st_dev) {
      return ErrorChain("Could not find a git repository in '" + start +
                        "' or in any of its parents within device limits below '" + dir + "'");
    }
    dir = std::move(parent);
  }
}

Result<GitRepository> discover_repository() {
  // getcwd(nullptr, 0) allocates as much as the path needs, however long.
  std::unique_ptr<char, decltype(&std::free)> cwd(::getcwd(nullptr, 0), &std::free);
  if (!cwd) {
    return ErrorChain::from_os_error(errno).add_context(
        "Could not obtain the current working directory");
  }
  return discover_repository_from(cwd.get());
}
