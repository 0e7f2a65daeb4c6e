// Finds the remote section headers in git configuration text, so that a
// `[remote "name"]` section with no keys still counts as a remote (libgit2's
// configuration API only lists keys). It reads headers only: no values, no
// include files, and nothing in the text is ever run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// Subsection names of the remote sections in `config_text`, in file order
/// with repeats: `[remote "name"]` (section name in any case, `\"` and `\\`
/// escapes in the name) and the old `[remote.name]` form (name lower-cased,
/// as git reads it). Header-like text inside values and comments is skipped.
std::vector<std::string> remote_section_names(std::string_view config_text);
