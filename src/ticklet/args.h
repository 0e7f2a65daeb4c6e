// The command line: flags only, no subcommands, no positional arguments.
// parse_command_line() is the whole decision and has no side effects;
// parse_args() only adds the real environment, the writing and the exit.
#pragma once

#include <string>
#include <variant>
#include <vector>

struct Args {
  bool new_ = false;   // -n/--new; `new` itself is reserved in C++
  bool quiet = false;  // --quiet (hidden)
};

enum class OutputStream { Stdout, Stderr };

/// A command line answered without a run: help, version or a usage error.
struct EarlyExit {
  OutputStream stream;
  std::string text;
  int status;  // 0 after help or version, 2 after a usage error
};

/// Whether each stream gets styled output (decided by the caller).
struct OutputColours {
  bool stdout_styled = false;
  bool stderr_styled = false;
};

using ParseOutcome = std::variant<Args, EarlyExit>;

/// Parses the full argument list, argument 0 included (the usage line names
/// its last path component). Help and version win as soon as they are seen;
/// the first problem found is the one reported.
ParseOutcome parse_command_line(const std::vector<std::string>& arguments,
                                OutputColours colours = {});

/// Parses the process arguments. Help, version and usage errors are written
/// out (write failures ignored) and end the process with status 0, 0 and 2.
Args parse_args(int argc, char** argv);
