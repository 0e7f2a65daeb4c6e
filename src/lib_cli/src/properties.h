// Reader for the settings files: the properties syntax with natural and
// logical lines, comments, continuation lines, key/separator/value split and
// backslash escapes, after decoding the bytes by their byte-order mark (see
// text_decoding.h). It only reads: there is no writer, and it keeps neither
// comments nor the order of the entries.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "result.h"

/// Keys and values of one properties file, as UTF-8 after escape processing.
/// A key that occurs more than once keeps its last value.
using ConfigFile = std::map<std::string, std::string>;

/// Parses the whole content of a properties file. A malformed \uxxxx escape
/// anywhere (comments included) fails the whole parse with one of
/// "Malformed \uxxxx encoding: not enough digits.", "... not hex." or
/// "... invalid character." as root cause, under the context "line {n}"
/// (the natural line, counted from 1, where the logical line starts).
Result<ConfigFile> parse_properties(std::string_view bytes);

/// Reads an open file descriptor to its end and parses what it read. A read
/// failure gives "I/O error" with the system's reason as cause. The caller
/// keeps ownership of the descriptor.
Result<ConfigFile> read_properties(int fd);
