#include "remote_sections.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

struct SectionsCase {
  const char* what;
  std::string config;
  Names names;
};

void PrintTo(const SectionsCase& c, std::ostream* out) {
  *out << c.what;
}

class RemoteSectionNames : public ::testing::TestWithParam<SectionsCase> {};

TEST_P(RemoteSectionNames, FindsRealHeadersOnly) {
  EXPECT_EQ(remote_section_names(GetParam().config), GetParam().names) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Configs, RemoteSectionNames,
    ::testing::Values(
        SectionsCase{
            "empty sections count", "[remote \"origin\"]\n[remote \"up\"]\n", {"origin", "up"}},
        SectionsCase{"keys, indentation and other sections",
                     "[core]\n\tbare = false\n  [remote \"origin\"]\n\turl = x\n"
                     "[branch \"main\"]\n\tremote = origin\n",
                     {"origin"}},
        SectionsCase{"section name in any case, subsection kept as written",
                     "[REMOTE \"Fork\"]\n[Remote\t\"x\"]\n",
                     {"Fork", "x"}},
        SectionsCase{"escapes in the subsection", "[remote \"a\\\"b\\\\c\\d\"]\n", {"a\"b\\cd"}},
        SectionsCase{"old dotted form is lower-cased", "[remote.Fork]\n", {"fork"}},
        SectionsCase{"key after the header on the same line",
                     "[remote \"a\"] url = x\n[remote \"b\"]",
                     {"a", "b"}},
        SectionsCase{"repeats are kept", "[remote \"a\"]\n[remote \"a\"]\n", {"a", "a"}},
        SectionsCase{
            "comments", "# [remote \"no\"]\n; [remote \"no\"]\n[remote \"yes\"] # c\n", {"yes"}},
        SectionsCase{"a value continued over an escaped line break",
                     "[alias]\n\tx = echo \\\n[remote \"no\"]\n[remote \"yes\"]\n",
                     {"yes"}},
        SectionsCase{"CR LF continuation",
                     "[a]\r\nx = y \\\r\n[remote \"no\"]\r\n[remote \"yes\"]\r\n",
                     {"yes"}},
        SectionsCase{
            "quoted value with a comment character", "[a]\n\tx = \"#\" \\\n[remote \"no\"]\n", {}},
        SectionsCase{"a backslash inside a comment does not continue",
                     "[a]\n\tx = y # \\\n[remote \"yes\"]\n",
                     {"yes"}},
        SectionsCase{"other sections with similar names",
                     "[remotes \"a\"]\n[remote-x \"b\"]\n[remote]\n[remote \"\"]\n",
                     {""}},
        SectionsCase{"unterminated headers", "[remote \"a\n[remote \"b\"\n[remote \"c\"]", {"c"}},
        SectionsCase{"byte-order mark", "\xEF\xBB\xBF[remote \"origin\"]\n", {"origin"}}));

}  // namespace
