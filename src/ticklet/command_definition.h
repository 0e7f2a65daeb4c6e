// What the command line of ticklet consists of: the command's name, its about
// text and its options, shared by the parser and the help page. Behaviour
// lives in args.cc and help_text.cc, not here.
#pragma once

#include <array>
#include <string_view>

/// The command's own name; the version line always uses it.
inline constexpr std::string_view kCommandName = "ticklet";

/// The about text at the top of the help page, as stored (trimmed before use).
inline constexpr std::string_view kAboutText = R"(
Lists open GitHub issues for the current repository with colour-coded output.
Displays shortened URLs, issue numbers, labels, and titles for easy reference.

Automatically discovers the GitHub repository from the current directory's git
remote. Optionally uses GitHub API authentication from ~/.config/quillkit/github.properties
for private repositories or higher rate limits.

Uses linkfold URL shortener if ~/.config/quillkit/linkfold.properties
contains an api-token.
)";

enum class OptionId { New, Help, Version, Quiet };

struct OptionDefinition {
  OptionId id;
  char short_name;             // '\0' when the option has no short form
  std::string_view long_name;  // without the leading "--"
  std::string_view help;
  bool listed;  // shown on the help page
};

/// Every option, in the order of the help page. None takes a value.
inline constexpr std::array<OptionDefinition, 4> kOptions = {{
    {OptionId::New, 'n', "new", "Open a new issue", true},
    {OptionId::Help, 'h', "help", "Print help", true},
    {OptionId::Version, 'V', "version", "Print version", true},
    {OptionId::Quiet, '\0', "quiet", "", false},
}};
