// The whole flow of a run, top to bottom. Every step hands its failure back
// as an ErrorChain; this is the one place where a failure becomes output and
// an exit status, through exit_with_report().
#include "run.h"

#include <nlohmann/json.hpp>

#include "error_report.h"
#include "github.h"
#include "issue_listing.h"
#include "logger.h"
#include "new_issue_page.h"
#include "repository.h"
#include "spinner.h"

namespace {

Result<void> run_steps(bool new_issue) {
  Result<RepoId> repo = identify_repository();
  if (!repo) return std::move(repo).error();

  if (new_issue) return open_new_issue_page(repo.value());

  // The spinner covers building the client, the request and reading the
  // answer, and is gone before anything else is written.
  Spinner spinner = Spinner::start("fetching issues");
  Result<nlohmann::json> issues = github_get("repos/" + repo->owner + "/" + repo->name + "/issues");
  spinner.stop();
  if (!issues) return std::move(issues).error();

  return list_issues(issues.value(), repo.value(), repo->git_dir);
}

}  // namespace

[[noreturn]] void run(bool quiet, bool new_issue) {
  init_logger(quiet);
  exit_with_report(run_steps(new_issue));
}
