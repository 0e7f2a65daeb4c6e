// One invocation of ticklet after its command line has been parsed.
#pragma once

/// Sets up logging, identifies the repository, then opens the new-issue page
/// (`new_issue`) or lists the open issues. Ends the process: status 0 on
/// success, 1 after the error report.
[[noreturn]] void run(bool quiet, bool new_issue);
