// Names come from two places: libgit2's configuration entries (every key
// "remote.<name>.<key>", at every level libgit2 loads) and a scan of the
// section headers of the same files, which is the only way to see a section
// that holds no key. The header scan skips include files.
#include "remote_names.h"

#include <fstream>
#include <sstream>
#include <string_view>

#include "remote_sections.h"

namespace {

Result<void> add_names_from_entries(git_config* config, std::set<std::string>& names) {
  git_config_iterator* raw = nullptr;
  if (git_config_iterator_glob_new(&raw, config, "^remote\\.") < 0) return git_library_error();
  std::unique_ptr<git_config_iterator, decltype(&git_config_iterator_free)> iterator(
      raw, &git_config_iterator_free);
  git_config_entry* entry = nullptr;
  int code;
  while ((code = git_config_next(&entry, iterator.get())) == 0) {
    // "remote.<name>.<key>": the name may itself contain dots, the key cannot.
    std::string_view key = entry->name;
    key.remove_prefix(std::string_view("remote.").size());
    size_t last_dot = key.rfind('.');
    if (last_dot != std::string_view::npos) names.emplace(key.substr(0, last_dot));
  }
  if (code != GIT_ITEROVER) return git_library_error();
  return {};
}

void add_names_from_file(const std::string& path, std::set<std::string>& names) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return;
  std::ostringstream text;
  text << file.rdbuf();
  for (std::string& name : remote_section_names(text.str())) names.insert(std::move(name));
}

// The path libgit2 would read for one configuration level, if the file exists.
void add_names_from_level(int (*find)(git_buf*), std::set<std::string>& names) {
  git_buf path = GIT_BUF_INIT;
  if (find(&path) == 0) {
    add_names_from_file(path.ptr, names);
  } else {
    git_error_clear();
  }
  git_buf_dispose(&path);
}

}  // namespace

Result<std::set<std::string>> remote_names(git_repository* repo) {
  git_config* raw = nullptr;
  if (git_repository_config(&raw, repo) < 0) return git_library_error();
  GitConfig config(raw);

  std::set<std::string> names;
  Result<void> entries = add_names_from_entries(config.get(), names);
  if (!entries) return std::move(entries).error();

  add_names_from_level(git_config_find_system, names);
  add_names_from_level(git_config_find_xdg, names);
  add_names_from_level(git_config_find_global, names);
  add_names_from_file(std::string(git_repository_commondir(repo)) + "config", names);
  return names;
}

std::optional<std::string> choose_default_remote(const std::set<std::string>& names) {
  if (names.size() == 1) return *names.begin();
  if (names.contains("origin")) return std::string("origin");
  return std::nullopt;
}
