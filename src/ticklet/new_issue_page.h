// The --new branch: open the repository's new-issue form in the browser.
#pragma once

#include "repository.h"
#include "result.h"

/// Hands "{web url}/issues/new" to the browser opener; prints nothing.
Result<void> open_new_issue_page(const RepoId& repo);
