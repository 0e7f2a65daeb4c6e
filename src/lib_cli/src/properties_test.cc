/*
 * Table-driven tests for parse_properties covering separators, comments, continuation lines, line
 * terminators, escapes and the decoding of raw bytes, plus two tests of read_properties on a real
 * file and on a directory. Each table row gives either the full expected map or the expected
 * escape error with its line. Failing rows compare the whole message chain, the context "line n"
 * first and the root message last, so no other context level may appear. The read tests work in a
 * fresh temporary directory made per test and removed afterwards.
 */
#include "properties.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

const std::string kNotEnoughDigits = "Malformed \\uxxxx encoding: not enough digits.";
const std::string kNotHex = "Malformed \\uxxxx encoding: not hex.";
const std::string kInvalidCharacter = "Malformed \\uxxxx encoding: invalid character.";

// One file content and what the parse must give: the entries, or the escape
// error (root message and the line number put in front as context).
struct ParseCase {
  // Besides naming the row in output, it becomes the test name with every non-alphanumeric
  // character turned into '_', so names must stay distinct after that mapping.
  std::string name;
  // Raw file content before decoding: "k=\xC3\xA9" has no byte-order mark, is read as windows-1252
  // as two characters, and so comes back as four UTF-8 bytes.
  std::string bytes;
  // Compared with the whole parsed map, so a repeated key appears once with its last value, as in
  // the "later wins" row.
  ConfigFile entries;
  std::string error;
  size_t error_line = 0;
};

ParseCase gives(std::string name, std::string bytes, ConfigFile entries) {
  return {std::move(name), std::move(bytes), std::move(entries), "", 0};
}

ParseCase fails(std::string name, std::string bytes, std::string error, size_t line) {
  return {std::move(name), std::move(bytes), {}, std::move(error), line};
}

// Traces: in "colour = = red" a blank ends the key, the first '=' is the separator and the blanks
// after it go, leaving "= red". "colour=bl\\\\\nue" ends in two backslashes, an even count, so it
// does not continue; the value unescapes to "bl\" and "ue" is a key with an empty value. In
// "a=x\\\n\r y" the continuation takes the empty line between LF and CR, which completes "a=x", so
// " y" stands alone.
const std::vector<ParseCase> kParseCases = {
    // Separators.
    gives("equals", "colour=red", {{"colour", "red"}}),
    gives("colon", "colour: red", {{"colour", "red"}}),
    gives("space alone", "colour red", {{"colour", "red"}}),
    gives("tab and form feed alone", "a\tb\nc\fd", {{"a", "b"}, {"c", "d"}}),
    gives("spaced equals", "  colour   =   red", {{"colour", "red"}}),
    gives("trailing spaces kept", "colour = red  ", {{"colour", "red  "}}),
    gives("only the first separator counts", "colour = = red", {{"colour", "= red"}}),
    gives("colon then equals", "a:b=c", {{"a", "b=c"}}),
    gives("inner value spaces kept", "a = b  c", {{"a", "b  c"}}),
    gives("key alone is empty value", "api-token", {{"api-token", ""}}),
    gives("key and blanks is empty value", "api-token \t\n", {{"api-token", ""}}),
    gives("separator without key", "=x", {{"", "x"}}),
    gives("lone colon", ":", {{"", ""}}),
    gives("later wins", "api-token=one\napi-token=two\n", {{"api-token", "two"}}),
    gives("blank lines skipped", "\n  \n\t\f\n", {}),
    gives("empty file", "", {}),
    gives("leading form feed skipped", "\f a=b", {{"a", "b"}}),
    // No-break space (A0 in windows-1252) is not a blank: it is part of the key.
    gives("no-break space is key text",
          "a\xA0"
          "b=c",
          {{"a\xC2\xA0"
            "b",
            "c"}}),
    gives("escaped separators in key", "k\\:\\=\\ x=v", {{"k:= x", "v"}}),
    gives("escaped equals does not end key", "a\\=b=c", {{"a=b", "c"}}),
    gives("keys are case-sensitive", "Key=1\nkey=2", {{"Key", "1"}, {"key", "2"}}),

    // Comments.
    gives("hash comment", "# a=b\nc=d", {{"c", "d"}}),
    gives("bang comment", "! a=b\nc=d", {{"c", "d"}}),
    gives("comment after blanks", " \t\f# a=b", {}),
    gives("comment with trailing backslash does not swallow", "# colour=red \\\ncolour=green",
          {{"colour", "green"}}),
    gives("comment ending in lone backslash", "# trailing \\", {}),
    gives("hash inside value", "a=b # c", {{"a", "b # c"}}),

    // Continuation lines.
    gives("continuation drops leading blanks", "colour=bl\\\n   ue", {{"colour", "blue"}}),
    gives("continuation drops unicode white space", "colour=bl\\\n\xA0\tue", {{"colour", "blue"}}),
    gives("continuation repeats", "a=1\\\n 2\\\n 3", {{"a", "123"}}),
    gives("double backslash does not continue", "colour=bl\\\\\nue",
          {{"colour", "bl\\"}, {"ue", ""}}),
    gives("triple backslash continues", "a=x\\\\\\\ny", {{"a", "x\\y"}}),
    gives("continuation line is never a comment", "a=\\\n#b", {{"a", "#b"}}),
    gives("continuation into the key", "col\\\n  our=red", {{"colour", "red"}}),
    gives("pending continuation at end is dropped", "a=1\ncolour=red\\", {{"a", "1"}}),
    gives("continuation ended by final terminator", "colour=red\\\n", {{"colour", "red"}}),
    gives("continuation over blank-only line", "a=x\\\n   \nb=y", {{"a", "x"}, {"b", "y"}}),

    // Line terminators.
    gives("cr only", "a=1\rb=2\r", {{"a", "1"}, {"b", "2"}}),
    gives("crlf", "a=1\r\nb=2\r\n", {{"a", "1"}, {"b", "2"}}),
    // CR LF is one terminator, so the continuation takes " y", not an empty line.
    gives("crlf is one terminator", "a=x\\\r\n y", {{"a", "xy"}}),
    gives("lf cr is two terminators", "a=x\\\n\r y", {{"a", "x"}, {"y", ""}}),

    // Escapes.
    gives("control escapes", "a=\\t\\n\\r\\f", {{"a", "\t\n\r\f"}}),
    gives("other escapes give the character", "a=\\b\\q\\\\\\:\\=\\ \\#", {{"a", "bq\\:= #"}}),
    gives("escaped leading space kept", "a=\\  b", {{"a", "  b"}}),
    gives("escaped non-ascii character", "a=\\\xE9", {{"a", "\xC3\xA9"}}),
    gives("unicode escape", "colour=\\u0052ed", {{"colour", "Red"}}),
    gives("unicode escape lower and upper hex", "a=\\u00e9\\u00C9", {{"a", "\xC3\xA9\xC3\x89"}}),
    gives("unicode escape with plus", "colour=\\u+052", {{"colour", "R"}}),
    gives("unicode escape in key", "\\u0041=x", {{"A", "x"}}),
    gives("unicode escape of nul", "a=\\u0000", {{"a", "\0"s}}),
    gives("unicode escape of ffff", "a=\\uFFFF", {{"a", "\xEF\xBF\xBF"}}),
    gives("unicode escape of u+2028", "a=\\u2028", {{"a", "\xE2\x80\xA8"}}),
    gives("unicode escape in comment fine", "# \\u0041\na=b", {{"a", "b"}}),
    fails("unicode escape with minus", "a=\\u-052", kNotHex, 1),
    fails("unicode escape too short at end", "colour=\\u12", kNotEnoughDigits, 1),
    fails("unicode escape too short before separator", "a\\u12=b", kNotEnoughDigits, 1),
    fails("unicode escape not hex", "colour=\\uZZZZ", kNotHex, 1),
    fails("unicode escape plus alone", "a=\\u+", kNotEnoughDigits, 1),
    fails("unicode escape plus then non-hex", "a=\\u+x12", kNotHex, 1),
    fails("unicode escape two plus signs", "a=\\u++12", kNotHex, 1),
    fails("unicode escape blank digits", "a=\\u 123", kNotHex, 1),
    // Four characters, not four bytes: a non-ASCII character counts as one.
    fails("unicode escape non-ascii digit",
          "\xEF\xBB\xBF"
          "a=\\u\xC3\xA9"
          "123",
          kNotHex, 1),
    fails("unicode escape counts characters",
          "\xEF\xBB\xBF"
          "a=\\u\xC3\xA9"
          "12",
          kNotEnoughDigits, 1),
    fails("unicode escape lead surrogate", "a=\\uD800", kInvalidCharacter, 1),
    fails("unicode escape trail surrogate", "a=\\udfff", kInvalidCharacter, 1),
    fails("surrogate in a comment", "a=b\n# \\uD800\n", kInvalidCharacter, 2),
    fails("short escape in a comment", "! \\u12\na=b", kNotEnoughDigits, 1),
    fails("error after the wanted key", "api-token=x\nb=\\u12", kNotEnoughDigits, 2),
    fails("error line is where the logical line starts", "a=1\nb=x\\\n  \\uZZZZ", kNotHex, 2),
    fails("error line counts crlf once", "a=1\r\nb=2\r\nc=\\u12", kNotEnoughDigits, 3),
    fails("error line counts cr", "a=1\r\rc=\\u12", kNotEnoughDigits, 3),

    // Decoding.
    gives("utf8 bytes without mark read as windows-1252", "k=\xC3\xA9",
          {{"k", "\xC3\x83\xC2\xA9"}}),
    gives("utf8 with mark",
          "\xEF\xBB\xBF"
          "k=\xC3\xA9",
          {{"k", "\xC3\xA9"}}),
    gives("utf8 mark then comment", "\xEF\xBB\xBF# c\nk=v", {{"k", "v"}}),
    gives("windows-1252 euro", "k=\x80", {{"k", "\xE2\x82\xAC"}}),
    gives("windows-1252 undefined byte is C1 control", "k=\x81", {{"k", "\xC2\x81"}}),
    gives("utf8 malformed becomes replacement",
          "\xEF\xBB\xBF"
          "k=\xFF",
          {{"k", "\xEF\xBF\xBD"}}),
    gives("utf16le",
          "\xFF\xFE"
          "k\0=\0\xE9\0\n\0x\0=\0y\0"s,
          {{"k", "\xC3\xA9"}, {"x", "y"}}),
    gives("utf16be",
          "\xFE\xFF"
          "\0k\0=\0\xE9\0\r\0\n\0x\0=\0y"s,
          {{"k", "\xC3\xA9"}, {"x", "y"}}),
    gives("utf16 continuation drops ideographic space",
          "\xFE\xFF"
          "\0a\0=\0x\0\\\0\n\x30\x00\0y"s,
          {{"a", "xy"}}),
};

// Named in test output by the row name rather than as raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) {
  *os << c.name;
}

class PropertiesParseTest : public testing::TestWithParam<ParseCase> {};

// Succeeding rows must match the map exactly; failing rows must give exactly the two messages,
// context then root.
TEST_P(PropertiesParseTest, Parses) {
  const ParseCase& c = GetParam();
  Result<ConfigFile> result = parse_properties(c.bytes);
  if (c.error.empty()) {
    // full_description() is built only when the assertion fails, that is when result holds an
    // error.
    ASSERT_TRUE(result.ok()) << result.error().full_description();
    EXPECT_EQ(result.value(), c.entries);
  } else {
    // value() is read only when the assertion fails, that is when the parse unexpectedly
    // succeeded.
    ASSERT_FALSE(result.ok()) << "parsed " << result.value().size() << " entries";
    std::vector<std::string> expected{"line " + std::to_string(c.error_line), c.error};
    EXPECT_EQ(result.error().messages(), expected);
  }
}

// The row "crlf is one terminator" becomes the test name "crlf_is_one_terminator".
INSTANTIATE_TEST_SUITE_P(Table, PropertiesParseTest, testing::ValuesIn(kParseCases),
                         [](const testing::TestParamInfo<ParseCase>& info) {
                           std::string name;
                           for (char c : info.param.name) {
                             // The cast keeps std::isalnum from receiving a negative char value,
                             // which it does not accept.
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           }
                           return name;
                         });

// Each test gets its own directory under /tmp, removed with its contents in TearDown.
class PropertiesReadTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the XXXXXX in place, so the pattern has to be a writable array and not a
    // string literal.
    char pattern[] = "/tmp/properties_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path dir_;
};

TEST_F(PropertiesReadTest, ReadsAndParsesAFile) {
  // Larger than one read, so the pieces must be joined in order.
  std::string content = "a=" + std::string(40000, 'x') + "\\\n  y\nb=2\n";
  // The temporary stream closes at the end of this statement, so the file is complete before open
  // reads it; binary mode writes the bytes unchanged.
  std::ofstream(dir_ / "f.properties", std::ios::binary) << content;
  int fd = open((dir_ / "f.properties").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  // The expected value, 40000 x's followed by "y", shows the continuation joined across the pieces
  // read_properties gathered.
  Result<ConfigFile> result = read_properties(fd);
  // read_properties leaves the descriptor open, so the test closes it.
  close(fd);
  ASSERT_TRUE(result.ok()) << result.error().full_description();
  EXPECT_EQ(result.value(), (ConfigFile{{"a", std::string(40000, 'x') + "y"}, {"b", "2"}}));
}

TEST_F(PropertiesReadTest, ReadFailureIsIoError) {
  // A directory opens for reading but cannot be read.
  int fd = open(dir_.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  Result<ConfigFile> result = read_properties(fd);
  close(fd);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().message(), "I/O error");
  // Two messages: the context "I/O error" first, then the system's reason, which contains "(os
  // error".
  ASSERT_EQ(result.error().messages().size(), 2u);
  EXPECT_NE(result.error().messages()[1].find("(os error"), std::string::npos);
}

}  // namespace
