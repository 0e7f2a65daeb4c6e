// Settings lookup: the value of a key in a settings store, the properties file
// ~/.config/quillkit/{store}.properties. Every answer, absences included, is
// cached for the life of the process. Any trouble on the way (no home
// directory, no file, unreadable or malformed file, missing key) is simply no
// value: nothing is logged or reported. It never writes or creates anything.
#pragma once

#include <optional>
#include <string>
#include <string_view>

/// The value of `key` in settings store `store`, or nullopt. The first lookup
/// of each (store, key) pair reads the file; later ones answer from the cache,
/// so a file created or changed afterwards is not seen. Safe to call from
/// several threads: lookups are serialised by one lock.
std::optional<std::string> config_value(std::string_view store, std::string_view key);

/// The user's home directory: HOME when set and not empty, else the home
/// directory of the real user in the password database when that is not empty.
std::optional<std::string> home_directory();

/// "{home}/.config/quillkit/{store}.properties", with the "/" after home only
/// when home does not already end with one.
std::string settings_file_path(std::string_view home, std::string_view store);
