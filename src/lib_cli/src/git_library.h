// The git repository reader (libgit2) as the rest of lib_cli uses it: one-time
// set-up, owning handles, and libgit2's errors as ErrorChain values. It does
// not wrap libgit2's API beyond that.
#pragma once

#include <memory>

#include <git2.h>

#include "error_chain.h"

/// Initialises libgit2 once per process with the settings identification
/// relies on (see git_library.cc). Safe to call any number of times.
void prepare_git_library();

/// libgit2's last error as an ErrorChain carrying libgit2's message.
ErrorChain git_library_error();

struct GitRepositoryDeleter {
  void operator()(git_repository* repo) const { git_repository_free(repo); }
};
struct GitConfigDeleter {
  void operator()(git_config* config) const { git_config_free(config); }
};
struct GitRemoteDeleter {
  void operator()(git_remote* remote) const { git_remote_free(remote); }
};

using GitRepository = std::unique_ptr<git_repository, GitRepositoryDeleter>;
using GitConfig = std::unique_ptr<git_config, GitConfigDeleter>;
using GitRemote = std::unique_ptr<git_remote, GitRemoteDeleter>;
