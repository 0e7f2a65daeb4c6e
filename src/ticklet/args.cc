// Placeholder parser; replaced by the full command-line parser.
#include "args.h"

#include <cstdlib>
#include <cstring>

Args parse_args(int argc, char** argv) {
  Args args;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--new") == 0 || std::strcmp(argv[i], "-n") == 0)
      args.new_ = true;
    else if (std::strcmp(argv[i], "--quiet") == 0)
      args.quiet = true;
    else
      std::exit(2);
  }
  return args;
}
