// Test support: a throw-away directory with its own "home" for libgit2's
// global and XDG configuration (the system file is left out), repositories
// made with libgit2, and a scoped change of the current directory. Used by
// the unit tests only.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "git_library.h"

class GitSandbox {
 public:
  GitSandbox() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ticklet-unit-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    // The walk sees physical paths; compare against those.
    root_ = std::filesystem::canonical(pattern);
    home_ = root_ / "home";
    std::filesystem::create_directories(home_ / ".config" / "git");
    std::filesystem::create_directories(root_ / "etc");
    prepare_git_library();
    set_search_path(GIT_CONFIG_LEVEL_GLOBAL, home_);
    set_search_path(GIT_CONFIG_LEVEL_XDG, home_ / ".config" / "git");
    set_search_path(GIT_CONFIG_LEVEL_SYSTEM, root_ / "etc");
  }

  ~GitSandbox() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  const std::filesystem::path& root() const { return root_; }
  const std::filesystem::path& home() const { return home_; }

  /// A new repository (working tree, or bare) whose config gets `config_text` appended.
  std::filesystem::path make_repo(const std::string& name, const std::string& config_text = "",
                                  bool bare = false) {
    std::filesystem::path path = root_ / name;
    git_repository* repo = nullptr;
    if (git_repository_init(&repo, path.c_str(), bare ? 1 : 0) < 0) {
      ADD_FAILURE() << "git_repository_init: " << git_library_error().message();
      return path;
    }
    git_repository_free(repo);
    append(bare ? path / "config" : path / ".git" / "config", config_text);
    return path;
  }

  static void append(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::app | std::ios::binary) << text;
  }

 private:
  static void set_search_path(git_config_level_t level, const std::filesystem::path& dir) {
    ASSERT_EQ(git_libgit2_opts(GIT_OPT_SET_SEARCH_PATH, level, dir.c_str()), 0);
  }

  std::filesystem::path root_;
  std::filesystem::path home_;
};

/// Changes the current directory for the life of the object.
class ScopedChdir {
 public:
  explicit ScopedChdir(const std::filesystem::path& dir) : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~ScopedChdir() { std::filesystem::current_path(saved_); }

 private:
  std::filesystem::path saved_;
};
