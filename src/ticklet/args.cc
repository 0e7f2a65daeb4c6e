// A hand-written parser for a command line of flags. Flags are named in
// reports by their long form ("--new" for both -n and --new), since that
// names the flag whichever spelling was typed. Arguments are shown as UTF-8,
// invalid bytes repaired, so a report is always printable text.
#include "args.h"

#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <set>
#include <string_view>

#include "colour.h"
#include "command_definition.h"
#include "fd_write.h"
#include "help_style.h"
#include "help_text.h"
#include "similarity.h"
#include "text.h"

namespace {

// The last path component of argument 0; the command's own name when there
// is none (no argument 0, or one like "/" or "..").
std::string usage_name(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return std::string(kCommandName);
  std::string_view path = arguments[0];
  while (!path.empty() && path.back() == '/') path.remove_suffix(1);
  const size_t slash = path.rfind('/');
  const std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (base.empty() || base == "." || base == "..") return std::string(kCommandName);
  return to_utf8_lossy(base);
}

const OptionDefinition* find_long(std::string_view name) {
  for (const OptionDefinition& option : kOptions) {
    if (option.long_name == name) return &option;
  }
  return nullptr;
}

const OptionDefinition* find_short(std::string_view letter) {
  for (const OptionDefinition& option : kOptions) {
    if (option.short_name != '\0' && letter == std::string_view(&option.short_name, 1)) {
      return &option;
    }
  }
  return nullptr;
}

std::string long_form(const OptionDefinition& option) {
  return "--" + std::string(option.long_name);
}

// Bytes of the UTF-8 character starting at `pos` (the text is valid UTF-8).
size_t character_length(std::string_view text, size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

class Parser {
 public:
  Parser(const std::vector<std::string>& arguments, OutputColours colours)
      : arguments_(arguments),
        colours_(colours),
        usage_name_(usage_name(arguments)),
        error_style_(colours.stderr_styled) {}

  ParseOutcome parse() {
    bool options_ended = false;
    for (size_t i = 1; i < arguments_.size(); ++i) {
      const std::string argument = to_utf8_lossy(arguments_[i]);
      std::optional<EarlyExit> exit;
      if (options_ended || argument.size() < 2 || argument[0] != '-') {
        // The command takes no positional arguments, before "--" or after it.
        exit = unexpected(argument);
      } else if (argument == "--") {
        options_ended = true;
      } else if (argument.starts_with("--")) {
        exit = parse_long(std::string_view(argument).substr(2));
      } else {
        exit = parse_short_cluster(argument);
      }
      if (exit) return *std::move(exit);
    }
    return args_;
  }

 private:
  // "--name" or "--name=value", given without the leading dashes.
  std::optional<EarlyExit> parse_long(std::string_view body) {
    const size_t equals = body.find('=');
    const std::string_view name = body.substr(0, equals);
    const OptionDefinition* option = find_long(name);
    if (option == nullptr) {
      if (name.empty()) return unexpected("--" + std::string(body));
      return unexpected("--" + std::string(name), similar_option(name));
    }
    if (equals != std::string_view::npos) {
      return usage_error(unexpected_value_error(body.substr(equals + 1), long_form(*option),
                                                usage_name_, error_style_));
    }
    return apply(*option);
  }

  // "-nV" and the like: each character a short flag. An "=" right after a
  // flag attaches the rest of the argument to it as a value, which no flag
  // takes; that is reported before the flag acts, as for long options.
  std::optional<EarlyExit> parse_short_cluster(std::string_view argument) {
    for (size_t pos = 1; pos < argument.size();) {
      if (argument[pos] == '=') return unexpected(std::string(argument));
      const size_t length = character_length(argument, pos);
      const std::string_view letter = argument.substr(pos, length);
      const OptionDefinition* option = find_short(letter);
      if (option == nullptr) return unexpected("-" + std::string(letter));
      pos += length;
      if (pos < argument.size() && argument[pos] == '=') {
        return usage_error(unexpected_value_error(argument.substr(pos + 1), long_form(*option),
                                                  usage_name_, error_style_));
      }
      if (auto exit = apply(*option)) return exit;
    }
    return std::nullopt;
  }

  std::optional<EarlyExit> apply(const OptionDefinition& option) {
    switch (option.id) {
      case OptionId::Help:
        return EarlyExit{OutputStream::Stdout,
                         help_text(usage_name_, Styler(colours_.stdout_styled)), 0};
      case OptionId::Version:
        return EarlyExit{OutputStream::Stdout, version_line(), 0};
      case OptionId::New:
      case OptionId::Quiet:
        break;
    }
    if (!seen_.insert(option.id).second) {
      return usage_error(repeated_flag_error(long_form(option), usage_name_, error_style_));
    }
    (option.id == OptionId::New ? args_.new_ : args_.quiet) = true;
    return std::nullopt;
  }

  // The closest long option, hidden ones included: a near miss of --quiet
  // deserves the tip as much as one of a listed option.
  static std::optional<std::string> similar_option(std::string_view typed) {
    std::vector<std::string_view> names;
    for (const OptionDefinition& option : kOptions) names.push_back(option.long_name);
    std::optional<std::string> match = closest_match(typed, names);
    if (match) return "--" + *match;
    return std::nullopt;
  }

  EarlyExit unexpected(const std::string& argument,
                       const std::optional<std::string>& similar = std::nullopt) const {
    return usage_error(unexpected_argument_error(argument, similar, usage_name_, error_style_));
  }

  static EarlyExit usage_error(std::string text) {
    return EarlyExit{OutputStream::Stderr, std::move(text), 2};
  }

  const std::vector<std::string>& arguments_;
  OutputColours colours_;
  std::string usage_name_;
  Styler error_style_;
  Args args_;
  std::set<OptionId> seen_;
};

}  // namespace

ParseOutcome parse_command_line(const std::vector<std::string>& arguments, OutputColours colours) {
  return Parser(arguments, colours).parse();
}

Args parse_args(int argc, char** argv) {
  const std::vector<std::string> arguments(argv, argv + argc);
  const OutputColours colours{
      decide_colour(env_utf8, isatty(STDOUT_FILENO) == 1),
      decide_colour(env_utf8, isatty(STDERR_FILENO) == 1),
  };
  ParseOutcome outcome = parse_command_line(arguments, colours);
  if (const Args* args = std::get_if<Args>(&outcome)) return *args;

  const EarlyExit& exit = std::get<EarlyExit>(outcome);
  write_all_ignoring_errors(exit.stream == OutputStream::Stdout ? STDOUT_FILENO : STDERR_FILENO,
                            exit.text);
  std::exit(exit.status);
}
