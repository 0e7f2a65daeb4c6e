// The command line: flags only, no subcommands, no positional arguments.
#pragma once

struct Args {
  bool new_ = false;   // -n/--new; `new` itself is reserved in C++
  bool quiet = false;  // --quiet (hidden)
};

/// Parses the process arguments. Help, version and usage errors are answered
/// here and end the process (status 0, 0 and 2).
Args parse_args(int argc, char** argv);
