// Short links for issue URLs: asked of the link-shortening service once and
// kept in the file "short-urls" of the repository's git directory. Links
// read from the file are only looked up; the file is rewritten with exactly
// the links handed out in this run, so issues that are no longer listed
// drop out of it.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "result.h"

using LinkMap = std::map<std::string, std::string>;

class ShortUrlCache {
 public:
  /// Reads the cache file; a missing or damaged file is an empty cache.
  static ShortUrlCache load(const std::filesystem::path& git_dir);

  /// The link shown for `issue_url`: from the file, else from the service
  /// when a `linkfold` token is set, else the issue URL itself.
  Result<std::string> short_url(const std::string& issue_url);

  /// Writes the links handed out in this run; failures are ignored.
  void save() const;

 private:
  std::filesystem::path file_;
  LinkMap known_;
  LinkMap used_;
};

/// One request to the service: the short link for `issue_url`.
Result<std::string> shorten_url(const std::string& token, const std::string& issue_url);

/// "url=" form value encoding: unreserved bytes as they are, the rest %XX.
std::string percent_encode(std::string_view text);

/// The cache file's content: a JSON object of strings, or nullopt.
std::optional<LinkMap> parse_link_map(std::string_view text);

/// Compact JSON: no white space, standard escapes, non-ASCII as UTF-8.
std::string serialize_link_map(const LinkMap& links);
