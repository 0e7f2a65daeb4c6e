// The process's one log sink. Every record, the tool's own and the libraries'
// (HTTP client, git reader), is written to standard output as the bare
// message, coloured by level when colour is on. No timestamps, no prefixes.
#pragma once

#include <string_view>

enum class Level : int { Off = 0, Error = 1, Warn = 2, Info = 3, Debug = 4, Trace = 5 };

/// Installs the logger: Warn with `quiet`, Info otherwise, Debug whenever
/// DEBUG is set (any UTF-8 value). In debug mode also switches backtrace
/// capture on unless the user set the switch. Call once, first thing.
void init_logger(bool quiet);

/// The maximum level; Info before init_logger() has run.
Level max_level();
bool log_enabled(Level level);

/// Writes one record when its level is enabled. Thread-safe.
void log(Level level, std::string_view message);
void log_flush();

/// Writes text to standard output under the lock that log lines use, so rows
/// and log lines never interleave. Write errors are ignored.
void write_stdout(std::string_view text);
