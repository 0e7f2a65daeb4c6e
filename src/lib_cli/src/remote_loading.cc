// libgit2 checks existence and refspecs itself; it accepts empty URLs and
// ignores a tagOpt it does not know, so those two checks are made here.
#include "remote_loading.h"

namespace {

ErrorChain unusable(ErrorChain reason) {
  return std::move(reason).add_context("No default remote configured");
}

// tagOpt, when set, must be one of the two values git knows.
Result<void> check_tag_option(git_repository* repo, const std::string& name) {
  git_config* raw = nullptr;
  if (git_repository_config_snapshot(&raw, repo) < 0) return git_library_error();
  GitConfig config(raw);
  const std::string key = "remote." + name + ".tagopt";
  const char* value = nullptr;
  int code = git_config_get_string(&value, config.get(), key.c_str());
  if (code == GIT_ENOTFOUND) {
    git_error_clear();
    return {};
  }
  if (code < 0) return git_library_error();
  std::string text = value ? value : "";
  if (text == "--tags" || text == "--no-tags") return {};
  return ErrorChain("invalid value '" + text + "' for remote." + name +
                    ".tagOpt (expected --tags or --no-tags)");
}

}  // namespace

Result<GitRemote> load_remote(git_repository* repo, const std::string& name) {
  git_remote* raw = nullptr;
  if (git_remote_lookup(&raw, repo, name.c_str()) < 0) return unusable(git_library_error());
  GitRemote remote(raw);
  if (git_remote_url(remote.get()) == nullptr && git_remote_pushurl(remote.get()) == nullptr) {
    return unusable(ErrorChain("remote '" + name + "' has neither a url nor a pushurl"));
  }
  Result<void> tags = check_tag_option(repo, name);
  if (!tags) return unusable(std::move(tags).error());
  return remote;
}
