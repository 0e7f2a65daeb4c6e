# Symbolised backtraces: on Linux through libbacktrace, which ships with GCC
# (static, so it costs no extra shared library at start-up); elsewhere the
# platform's execinfo. Only the header is copied into the build tree, so that
# clang builds do not pick up GCC's other private headers.
add_library(ticklet_backtrace INTERFACE)
if(APPLE)
  return()
endif()
execute_process(COMMAND gcc -print-file-name=libbacktrace.a
                OUTPUT_VARIABLE _bt_lib OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(_bt_dir "${_bt_lib}" DIRECTORY)
if(NOT EXISTS "${_bt_lib}" OR NOT EXISTS "${_bt_dir}/include/backtrace.h")
  message(FATAL_ERROR "libbacktrace (part of GCC) not found")
endif()
file(COPY "${_bt_dir}/include/backtrace.h" DESTINATION "${CMAKE_BINARY_DIR}/backtrace-include")
target_include_directories(ticklet_backtrace SYSTEM INTERFACE "${CMAKE_BINARY_DIR}/backtrace-include")
target_link_libraries(ticklet_backtrace INTERFACE "${_bt_lib}")
target_compile_definitions(ticklet_backtrace INTERFACE TICKLET_HAVE_LIBBACKTRACE=1)
