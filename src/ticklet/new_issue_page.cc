// Placeholder; replaced by the browser-opener based implementation.
#include "new_issue_page.h"

Result<void> open_new_issue_page(const RepoId&) { return ErrorChain("not implemented"); }
