// Coloured text for standard output. Whether colour is on is decided once per
// run: CLICOLOR_FORCE (not "0") forces it on; otherwise NO_COLOR (any value)
// turns it off; otherwise it is on when standard output is a terminal and
// CLICOLOR is unset or not "0". Values that are not valid UTF-8 count as unset.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace sgr {
inline constexpr int kDim = 2;
inline constexpr int kRed = 31;
inline constexpr int kGreen = 32;
inline constexpr int kYellow = 33;
inline constexpr int kBlue = 34;
inline constexpr int kMagenta = 35;
inline constexpr int kCyan = 36;
}  // namespace sgr

/// An environment variable's value; nullopt when unset or not valid UTF-8.
std::optional<std::string> env_utf8(const char* name);

using EnvLookup = std::function<std::optional<std::string>(const char*)>;

/// The colour rule itself, for any environment and terminal state.
bool decide_colour(const EnvLookup& env, bool stdout_is_terminal);

/// The decision for this run (standard output, real environment), made once.
bool colour_enabled();

/// `start` text ESC[0m, with `start` repeated after every reset inside the
/// text so the style carries on to the end.
std::string styled(std::string_view start, std::string_view text);

/// styled() with ESC[{code}m as the start sequence.
std::string paint_always(int code, std::string_view text);

/// paint_always() when colour is on for this run, else the text unchanged.
std::string paint(int code, std::string_view text);
