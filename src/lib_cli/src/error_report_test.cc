/*
 * Table tests of filter_backtrace on description text. Without the header the description comes
 * back whole. With it, only frame pairs whose second line names ./src/ are kept, their numbers
 * stripped and their locations reindented.
 */
#include "error_report.h"

#include <gtest/gtest.h>

namespace {

// Pairing is purely by position after the header, so a frame without a location line misaligns the
// pairs that follow. The CR case shows that the header must end in a bare newline to be found.
TEST(FilterBacktraceTest, Table) {
  struct Case {
    const char* name;
    std::string description;
    std::string expected;
  } cases[] = {
      {"no backtrace: the whole description", "outer\n\nCaused by:\n    root",
       "outer\n\nCaused by:\n    root"},
      {"own frames kept, others dropped",
       "boom\n\nStack backtrace:\n"
       "   0: identify_repository()\n"
       "             at ./src/lib_cli/src/repository.cc:10:3\n"
       "   1: libc_start\n"
       "             at /usr/lib/libc.c:5\n"
       "  12: main\n"
       "             at ./src/ticklet/main.cc:11\n",
       "  identify_repository()\n    at ./src/lib_cli/src/repository.cc:10:3\n"
       "  main\n    at ./src/ticklet/main.cc:11"},
      {"nothing of ours: empty", "boom\n\nStack backtrace:\n   0: x\n             at /opt/x.c:1\n",
       ""},
      {"CRLF line ends", "b\n\nStack backtrace:\n   0: f\r\n             at ./src/f.cc:1\r\n",
       "  f\n    at ./src/f.cc:1"},
      {"a frame without location shifts the pairing until the next one",
       "b\n\nStack backtrace:\n"
       "   0: nowhere\n"
       "   1: f\n             at ./src/f.cc:1\n"
       "   2: g\n             at ./src/g.cc:2\n"
       "   3: again-nowhere\n"
       "   4: h\n             at ./src/h.cc:3\n",
       // Pairs after the header: (nowhere, f), (f's location, g),
       // (g's location, again-nowhere), (h, h's location): only the last
       // has a location line in second place.
       "  h\n    at ./src/h.cc:3"},
      {"a line without a number keeps its indent",
       "b\n\nStack backtrace:\n  frame\n   at ./src/x.cc:1\n", "    frame\n    at ./src/x.cc:1"},
      {"a header with CR is not the header", "b\n\nStack backtrace:\r\n   0: f\r\n",
       "b\n\nStack backtrace:\r\n   0: f\r\n"},
      {"unpaired last line ignored", "b\n\nStack backtrace:\n   0: f\n", ""},
  };
  // In the last case a frame with no following line is dropped, since a pair needs index i + 1 to
  // be below the line count.
  for (const auto& c : cases) {
    EXPECT_EQ(filter_backtrace(c.description), c.expected) << c.name;
  }
}

}  // namespace
