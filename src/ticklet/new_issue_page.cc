// The --new branch: the repository's new-issue form, handed to the browser.
// Nothing is printed or logged on success.
#include "new_issue_page.h"

#include "browser_opener.h"

Result<void> open_new_issue_page(const RepoId& repo) {
  return open_in_browser(web_url(repo) + "/issues/new");
}
