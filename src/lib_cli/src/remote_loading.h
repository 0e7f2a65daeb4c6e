// Loads one remote by name through libgit2 and refuses a remote whose
// configuration is unusable. It reads no URL parts and chooses no remote.
#pragma once

#include <string>

#include "git_library.h"
#include "result.h"

/// The remote called `name`, its URLs already rewritten by the insteadOf
/// rules. Fails with "No default remote configured" over the reason: the
/// remote does not exist (no url or pushurl key), it has neither a url nor a
/// pushurl value, a refspec does not parse, or tagOpt holds an invalid value.
Result<GitRemote> load_remote(git_repository* repo, const std::string& name);
