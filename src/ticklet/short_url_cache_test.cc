/*
 * Tests for the short-link cache: form-value percent encoding, reading and writing the JSON link
 * map, and the cache file's round trip. The CacheFileTest fixture makes a fresh temporary
 * directory that serves as both the git directory and HOME. TearDown deletes it again. Each file
 * test writes the cache, loads it, asks for links, saves, and reads the file back.
 */
#include "short_url_cache.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>

namespace {

TEST(PercentEncodeTest, OnlyUnreservedBytesStay) {
  EXPECT_EQ(percent_encode("https://github.com/octo/tools/issues/12"),
            "https%3A%2F%2Fgithub.com%2Focto%2Ftools%2Fissues%2F12");
  EXPECT_EQ(percent_encode("a-b.c_d~e f+g%h&i=j"), "a-b.c_d~e%20f%2Bg%25h%26i%3Dj");
  // Each byte of a multi-byte UTF-8 character is encoded on its own, in upper-case hex.
  EXPECT_EQ(percent_encode("\xc3\xa9"), "%C3%A9");
}

TEST(LinkMapTest, ReadingTable) {
  struct Case {
    std::string text;
    std::optional<LinkMap> expected;
  } cases[] = {
      {R"({"u":"l"})", LinkMap{{"u", "l"}}},
      {" \n{ \"u\" : \"l\" , \"v\":\"m\" }\r\n\t", LinkMap{{"u", "l"}, {"v", "m"}}},
      {R"({"u":"first","u":"second"})", LinkMap{{"u", "second"}}},
      {"{}", LinkMap{}},
      {R"({"a":1})", std::nullopt},
      {R"({"a":"b")", std::nullopt},
      {R"({"a":"b"} x)", std::nullopt},
      {R"(["a"])", std::nullopt},
      {"", std::nullopt},
      {"{\"a\":\"\xff\"}", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_link_map(c.text), c.expected) << c.text;
}

TEST(LinkMapTest, WritingIsCompactWithStandardEscapes) {
  EXPECT_EQ(serialize_link_map({}), "{}");
  EXPECT_EQ(serialize_link_map({{"https://github.com/o/r/issues/1", "https://l.ink/a"},
                                {"q\"b\\", "\b\t\n\f\r\x01\x1f/\xc3\xa9\x7f"}}),
            "{\"https://github.com/o/r/issues/1\":\"https://l.ink/a\","
            "\"q\\\"b\\\\\":\"\\b\\t\\n\\f\\r\\u0001\\u001f/\xc3\xa9\x7f\"}");
}

class CacheFileTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/short-urls-test-XXXXXX";
    dir_ = mkdtemp(pattern);
    // No linkfold token anywhere: HOME points at an empty directory.
    setenv("HOME", dir_.c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  void write_cache(const std::string& text) { std::ofstream(dir_ / "short-urls") << text; }
  std::string read_cache() {
    std::ifstream in(dir_ / "short-urls");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::filesystem::path dir_;
};

TEST_F(CacheFileTest, KnownLinksAreUsedAndOnlyThisRunsLinksAreSaved) {
  write_cache(R"({"https://x/issues/1":"https://s/1","https://x/issues/9":"https://s/9"})");
  ShortUrlCache cache = ShortUrlCache::load(dir_);
  EXPECT_EQ(cache.short_url("https://x/issues/1").value(), "https://s/1");
  // Not in the file and no token: the issue URL stands in for the link.
  EXPECT_EQ(cache.short_url("https://x/issues/2").value(), "https://x/issues/2");
  cache.save();
  // Entry 9 was never asked for, so it is dropped. The keys come out in std::map order.
  EXPECT_EQ(read_cache(),
            R"({"https://x/issues/1":"https://s/1","https://x/issues/2":"https://x/issues/2"})");
}

TEST_F(CacheFileTest, DamagedFileIsAnEmptyCacheAndGetsOverwritten) {
  // One non-string value rejects the whole file, so the known link for issue 1 is lost.
  write_cache(R"({"https://x/issues/1":1})");
  ShortUrlCache cache = ShortUrlCache::load(dir_);
  EXPECT_EQ(cache.short_url("https://x/issues/1").value(), "https://x/issues/1");
  cache.save();
  EXPECT_EQ(read_cache(), R"({"https://x/issues/1":"https://x/issues/1"})");
}

TEST_F(CacheFileTest, EmptyListingSavesAnEmptyObject) {
  write_cache(R"({"https://x/issues/1":"https://s/1"})");
  // Nothing was asked for, so the saved map is empty.
  ShortUrlCache::load(dir_).save();
  EXPECT_EQ(read_cache(), "{}");
}

TEST_F(CacheFileTest, UnwritableLocationIsIgnored) {
  // The cache path lies in a missing directory, so the ofstream cannot open it and the write goes
  // nowhere.
  ShortUrlCache cache = ShortUrlCache::load(dir_ / "no-such-dir");
  EXPECT_TRUE(cache.short_url("https://x/issues/1").ok());
  cache.save();  // must neither fail nor create anything
  EXPECT_FALSE(std::filesystem::exists(dir_ / "no-such-dir"));
}

}  // namespace
