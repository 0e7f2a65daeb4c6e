// Settings lookup: the value of a key in a settings store, the properties
// file ~/.config/quillkit/{store}.properties. Answers, absences included, are
// cached for the life of the process; any trouble reading is no value.
#pragma once

#include <optional>
#include <string>
#include <string_view>

/// The value of `key` in settings store `store`, or nullopt.
std::optional<std::string> config_value(std::string_view store, std::string_view key);
