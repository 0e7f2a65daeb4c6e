// Placeholder; replaced by the properties-file settings store. It reads no
// file and knows no setting, so every lookup is an absence.
#include "config.h"

std::optional<std::string> config_value(std::string_view, std::string_view) {
  return std::nullopt;
}
