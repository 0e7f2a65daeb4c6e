/*
 * Tests the settings lookup against real files under a temporary HOME: values found, empty values,
 * a HOME ending in a slash, the ways reading can fail, that nothing is created, and that answers
 * are cached per store and key. Because the cache outlives each test, every test draws fresh store
 * names. It also checks how the settings path is joined, and the fallback from HOME to the
 * password database.
 */
#include "config.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The cache lives as long as the process, so every test asks for stores of
// its own: a fresh name per call.
std::string fresh_store(const std::string& stem) {
  // The counter is shared by all tests in the process, so names never repeat: a first call with
  // stem "found" gives "found-1", and the next call with any stem gets suffix 2.
  static int counter = 0;
  return stem + "-" + std::to_string(++counter);
}

// Runs each test with HOME pointing at a fresh temporary directory and puts
// the old HOME back afterwards.
class ConfigTest : public testing::Test {
 protected:
  void SetUp() override {
    // HOME may be unset; saved_home_ then stays nullopt, so TearDown unsets the variable instead
    // of setting it to an empty value.
    if (const char* home = std::getenv("HOME")) saved_home_ = home;
    char pattern[] = "/tmp/config_test.XXXXXX";
    // mkdtemp replaces the XXXXXX in place, so afterwards pattern holds the created directory's
    // name.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    home_ = pattern;
    setenv("HOME", home_.c_str(), 1);
  }

  void TearDown() override {
    if (saved_home_) {
      setenv("HOME", saved_home_->c_str(), 1);
    } else {
      unsetenv("HOME");
    }
    fs::remove_all(home_);
  }

  fs::path store_path(const std::string& store) const {
    return home_ / ".config" / "quillkit" / (store + ".properties");
  }

  void write_store(const std::string& store, const std::string& content) const {
    fs::create_directories(store_path(store).parent_path());
    // trunc makes a second write replace the file wholly, which the caching tests rely on to
    // change the content under an answer that is already cached.
    std::ofstream(store_path(store), std::ios::binary | std::ios::trunc) << content;
  }

  fs::path home_;
  std::optional<std::string> saved_home_;
};

TEST_F(ConfigTest, FindsValue) {
  std::string store = fresh_store("found");
  write_store(store, "# token\napi-token = abc\nother=1\n");
  EXPECT_EQ(config_value(store, "api-token"), "abc");
}

TEST_F(ConfigTest, EmptyValueIsPresent) {
  std::string store = fresh_store("empty");
  // A key line with no separator must come back as a present empty string, not as nullopt.
  write_store(store, "api-token\n");
  EXPECT_EQ(config_value(store, "api-token"), std::optional<std::string>(""));
}

TEST_F(ConfigTest, HomeEndingInSlashWorks) {
  std::string store = fresh_store("slash");
  write_store(store, "api-token=abc");
  // HOME is changed after write_store, so the lookup must still reach home_/.config/quillkit when
  // the variable ends in a slash.
  setenv("HOME", (home_.string() + "/").c_str(), 1);
  EXPECT_EQ(config_value(store, "api-token"), "abc");
}

TEST_F(ConfigTest, TroubleGivesNoValue) {
  struct Case {
    const char* what;
    std::optional<std::string> content;  // nullopt: no file at all
    bool directory_instead = false;
  };
  const Case cases[] = {
      {"no file", std::nullopt},
      {"key missing", "other=1\n"},
      {"key in other case", "API-TOKEN=x\n"},
      {"malformed escape after the key", "api-token=x\nb=\\uZZZZ\n"},
      {"malformed escape in a comment", "api-token=x\n# \\uD800\n"},
      {"continuation pending at end", "api-token=x\\"},
      {"directory in place of the file", std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string store = fresh_store("trouble");
    if (c.content) write_store(store, *c.content);
    if (c.directory_instead) fs::create_directories(store_path(store));
    EXPECT_EQ(config_value(store, "api-token"), std::nullopt);
  }
}

TEST_F(ConfigTest, UnreadableFileGivesNoValue) {
  // Mode 0 denies reading only to users other than root, so as root the failure cannot be
  // observed.
  if (geteuid() == 0) GTEST_SKIP() << "root reads files regardless of their mode";
  std::string store = fresh_store("unreadable");
  write_store(store, "api-token=abc");
  ASSERT_EQ(chmod(store_path(store).c_str(), 0), 0);
  EXPECT_EQ(config_value(store, "api-token"), std::nullopt);
}

TEST_F(ConfigTest, CreatesNothing) {
  EXPECT_EQ(config_value(fresh_store("nothing"), "api-token"), std::nullopt);
  // home_ starts empty from mkdtemp, so any directory the lookup created would show up here.
  EXPECT_TRUE(fs::is_empty(home_));
}

TEST_F(ConfigTest, AbsenceIsCached) {
  std::string store = fresh_store("absent");
  EXPECT_EQ(config_value(store, "api-token"), std::nullopt);
  write_store(store, "api-token=late");
  // The nullopt from before the file existed is cached, so the file written afterwards is not
  // read.
  EXPECT_EQ(config_value(store, "api-token"), std::nullopt);
}

TEST_F(ConfigTest, ValueIsCached) {
  std::string store = fresh_store("cached");
  write_store(store, "api-token=one");
  EXPECT_EQ(config_value(store, "api-token"), "one");
  write_store(store, "api-token=two");
  EXPECT_EQ(config_value(store, "api-token"), "one");
  fs::remove(store_path(store));
  EXPECT_EQ(config_value(store, "api-token"), "one");
}

TEST_F(ConfigTest, CacheIsPerStoreAndKey) {
  std::string store = fresh_store("pairs");
  std::string other_store = fresh_store("pairs");
  write_store(store, "a=1");
  write_store(other_store, "a=other");
  EXPECT_EQ(config_value(store, "a"), "1");
  // Another key of the same store is read from the file as it is now.
  write_store(store, "a=2\nb=3");
  EXPECT_EQ(config_value(store, "b"), "3");
  // Key "a" was cached as "1" before the rewrite, so it stays "1" even though the file now says 2.
  EXPECT_EQ(config_value(store, "a"), "1");
  EXPECT_EQ(config_value(other_store, "a"), "other");
}

TEST(ConfigPath, JoinsHomeAndStore) {
  EXPECT_EQ(settings_file_path("/home/u", "github"), "/home/u/.config/quillkit/github.properties");
  EXPECT_EQ(settings_file_path("/home/u/", "github"), "/home/u/.config/quillkit/github.properties");
  EXPECT_EQ(settings_file_path("/", "linkfold"), "/.config/quillkit/linkfold.properties");
}

// The home directory the password database gives the real user, looked up
// independently of the code under test.
std::optional<std::string> password_home() {
  // A 64 KiB buffer for the strings getpwuid_r fills in; a failed lookup or an empty pw_dir gives
  // nullopt.
  std::vector<char> buffer(1 << 16);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
      !found->pw_dir || !*found->pw_dir) {
    return std::nullopt;
  }
  return std::string(found->pw_dir);
}

TEST_F(ConfigTest, HomeComesFromEnvironmentThenPasswordDatabase) {
  EXPECT_EQ(home_directory(), home_.string());
  // An empty HOME counts like an unset one: both are expected to fall back to the password
  // database.
  setenv("HOME", "", 1);
  EXPECT_EQ(home_directory(), password_home());
  unsetenv("HOME");
  EXPECT_EQ(home_directory(), password_home());
}

}  // namespace
