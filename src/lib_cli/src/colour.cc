/*
 * Decides once per run whether standard output gets ANSI colour, and wraps text in SGR sequences.
 * decide_colour holds the rule over any lookup, and colour_enabled feeds it env_utf8 and isatty
 * and caches the answer. paint consults that cached answer.
 */
#include "colour.h"

#include <unistd.h>

#include <cstdlib>

#include "text.h"

std::optional<std::string> env_utf8(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || !is_valid_utf8(value)) return std::nullopt;
  return std::string(value);
}

bool decide_colour(const EnvLookup& env, bool stdout_is_terminal) {
  if (auto force = env("CLICOLOR_FORCE"); force && *force != "0") return true;
  if (env("NO_COLOR")) return false;
  auto clicolor = env("CLICOLOR");
  return stdout_is_terminal && (!clicolor || *clicolor != "0");
}

bool colour_enabled() {
  // A function-local static is initialised on the first call only, so later changes to the
  // environment or to standard output are not seen.
  static const bool enabled = decide_colour(env_utf8, isatty(STDOUT_FILENO) == 1);
  return enabled;
}

std::string styled(std::string_view start, std::string_view text) {
  constexpr std::string_view reset = "\x1b[0m";
  std::string out(start);
  for (size_t pos = 0;;) {
    size_t found = text.find(reset, pos);
    if (found == std::string_view::npos) {
      out.append(text.substr(pos));
      break;
    }
    // Keeps the inner reset and then restarts the style: start ESC[2m with text a ESC[0m b yields
    // ESC[2m a ESC[0m ESC[2m b ESC[0m.
    out.append(text.substr(pos, found + reset.size() - pos));
    out += start;
    pos = found + reset.size();
  }
  out += reset;
  return out;
}

std::string paint_always(int code, std::string_view text) {
  return styled("\x1b[" + std::to_string(code) + "m", text);
}

std::string paint(int code, std::string_view text) {
  return colour_enabled() ? paint_always(code, text) : std::string(text);
}
