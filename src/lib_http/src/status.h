// HTTP status codes as text: the standard reason phrases and the message of a
// failed status check. Deciding which statuses fail is the caller's business
// (Response::check_status); this file only words them.
#pragma once

#include <string>
#include <string_view>

/// The registered reason phrase of a status ("Not Found" for 404), or "" when
/// the code has none.
std::string_view standard_reason_phrase(int status);

/// "{code} {phrase}": the three-digit code and the standard phrase, or
/// "<unknown status code>" when there is none ("404 Not Found").
std::string status_text(int status);

/// "{code} {phrase}" where the phrase is the one the server sent when that
/// differs from the standard one (an empty phrase counts as none). Bytes
/// outside printable ASCII are shown as \xNN escapes, so a hostile phrase
/// cannot reach the terminal raw.
std::string status_text_as_sent(int status, std::string_view sent_reason);

/// "HTTP status client error ({status text})" for 400-499, "HTTP status server
/// error (...)" for 500-599, with the phrase chosen as status_text_as_sent().
std::string status_error_text(int status, std::string_view sent_reason);
