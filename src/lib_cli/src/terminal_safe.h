// Text from other people (issue titles, labels, links, a server's error
// body) is printed to a terminal. Control characters in it could move the
// cursor, clear the screen or forge rows, so they are written visibly
// instead, in caret notation: ESC as ^[, DEL as ^?, and C1 controls as M-^[.
#pragma once

#include <string>
#include <string_view>

/// `text` with every C0 control, DEL and C1 control (U+0080 to U+009F)
/// escaped; with `keep_line_breaks`, line feeds and tabs stay as they are.
std::string escape_controls(std::string_view text, bool keep_line_breaks = false);
