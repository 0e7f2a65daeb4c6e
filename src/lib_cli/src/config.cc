// The lookup runs entirely under one process-wide lock, file reading
// included: lookups are rare (one per store and run), and holding the lock
// makes "each pair is read from disk at most once" hold under concurrency.
#include "config.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>
#include <system_error>
#include <vector>

#include "fatal.h"
#include "properties.h"

namespace {

struct ConfigCache {
  std::mutex mutex;
  std::map<std::string, std::optional<std::string>> answers;
};

ConfigCache& config_cache() {
  static ConfigCache cache;
  return cache;
}

std::optional<std::string> password_database_home() {
  long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(suggested > 0 ? static_cast<size_t>(suggested) : 512);
  passwd entry{};
  passwd* found = nullptr;
  int error;
  while ((error = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
         buffer.size() < (1u << 20)) {
    buffer.resize(buffer.size() * 2);
  }
  if (error != 0 || found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] == '\0') {
    return std::nullopt;
  }
  return std::string(found->pw_dir);
}

// Closes the descriptor on every way out of the lookup.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

// Finds, reads and parses the store's file; every failure is an absence.
std::optional<std::string> read_value(std::string_view store, std::string_view key) {
  std::optional<std::string> home = home_directory();
  if (!home) return std::nullopt;
  const std::string path = settings_file_path(*home, store);
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) return std::nullopt;
  // A directory opens fine and fails on read, as an unreadable file.
  Result<ConfigFile> entries = read_properties(file.get());
  if (!entries) return std::nullopt;
  auto it = entries->find(std::string(key));
  if (it == entries->end()) return std::nullopt;
  return std::move(it->second);
}

}  // namespace

std::optional<std::string> home_directory() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return std::string(home);
  return password_database_home();
}

std::string settings_file_path(std::string_view home, std::string_view store) {
  std::string path(home);
  if (!path.ends_with('/')) path += '/';
  path += ".config/quillkit/";
  path += store;
  path += ".properties";
  return path;
}

std::optional<std::string> config_value(std::string_view store, std::string_view key) {
  std::string cache_key = std::string(store) + "/" + std::string(key);
  ConfigCache& cache = config_cache();
  // std::mutex has no poisoned state: a holder cannot end abnormally with the
  // lock held without ending the process, since an exception unwinds through
  // the unique_lock and releases it. What can still go wrong is taking the
  // lock itself, which std::mutex reports by throwing: that is a broken lock.
  std::unique_lock<std::mutex> lock(cache.mutex, std::defer_lock);
  try {
    lock.lock();
  } catch (const std::system_error&) {
    internal_failure("config cache lock poisoned");
  }
  if (auto it = cache.answers.find(cache_key); it != cache.answers.end()) return it->second;
  std::optional<std::string> answer = read_value(store, key);
  cache.answers.emplace(std::move(cache_key), answer);
  return answer;
}
