// Process entry: ignore SIGPIPE, parse the flags, hand over to the run.
#include <csignal>

#include "args.h"
#include "run.h"

int main(int argc, char** argv) {
  // A closed pipe shows up as a failed write, not as the end of the process.
  std::signal(SIGPIPE, SIG_IGN);
  const Args args = parse_args(argc, argv);
  run(args.quiet, args.new_);
}
