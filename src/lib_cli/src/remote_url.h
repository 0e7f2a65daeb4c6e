// Splits a git remote URL into the parts that identification reads: scheme,
// host and path. Covers the URL form (scheme://[user[:password]@]host[:port]/path),
// the scp-like form ([user@]host:path) and local paths. It does not decode
// percent escapes, resolve relative paths or look at user, password or port
// beyond skipping them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "result.h"

struct RemoteUrl {
  /// Lower case: "https", "http", "ssh" (also the scp-like form), "git",
  /// "file" (also plain local paths), or whatever other scheme was written.
  std::string scheme;
  /// ASCII-lowercased host; absent for local paths and file URLs, and when
  /// the URL names an empty host.
  std::optional<std::string> host;
  /// The path as bytes. http/https without a path get "/"; ssh and git keep
  /// their leading "/" unless "~" follows it; scp-like: the text after the
  /// colon, as written.
  std::string path;
};

/// Splits `url`. Fails only for a URL form whose port is not a number or
/// whose bracketed host is not closed.
Result<RemoteUrl> split_remote_url(std::string_view url);
