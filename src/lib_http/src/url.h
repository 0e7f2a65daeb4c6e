// Absolute http(s) URLs as the client sends them: parsed and normalised by
// libcurl's URL parser, with the parts that the proxy choice and the redirect
// rules look at. Any scheme parses here; which ones may be requested is the
// caller's decision.
#pragma once

#include <string>
#include <string_view>

#include "result.h"

struct Url {
  std::string text;    ///< normalised form, as sent and as shown in messages
  std::string scheme;  ///< lower case
  std::string host;    ///< lower case; an IPv6 address without its brackets
  int port = 0;        ///< the explicit port, or the scheme's default (0 if unknown)
};

/// Parses an absolute URL. Spaces and non-ASCII characters are
/// percent-encoded. On failure the error is the parser's description.
Result<Url> parse_url(std::string_view text);

/// Resolves `reference` (absolute or relative, as in a Location header)
/// against `base`.
Result<Url> resolve_url(const Url& base, std::string_view reference);

/// True for "http" and "https", the only schemes the client speaks.
bool is_http_scheme(std::string_view scheme);
