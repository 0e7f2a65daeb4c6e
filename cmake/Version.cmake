# Writes version.cc with "{commit} [{day} {Mon} {year} {hh}:{mm}]".
# The commit is the source tree's abbreviated HEAD ("unknown" outside a git
# checkout); the time is SOURCE_DATE_EPOCH when set, else now, in UTC.
execute_process(COMMAND git -C "${SOURCE_DIR}" rev-parse --short=7 HEAD
                OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE git_status ERROR_QUIET)
if(NOT git_status EQUAL 0 OR commit STREQUAL "")
  set(commit "unknown")
endif()
string(TIMESTAMP when "%d %b %Y %H:%M" UTC)
set(text "${commit} [${when}]")
set(content "// Generated at build time; do not edit.\n#include \"version.h\"\nconst char* const kVersionText = \"${text}\";\n")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
  if(old STREQUAL content)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${content}")
