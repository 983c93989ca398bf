// A test fixture for rule files: a fresh folder holding a project, a working directory
// and a home folder, with HOME pointed at that home while the test runs. HOME, the
// working directory and the folder are restored or removed afterwards.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace corvane::test {

class RuleFolders : public testing::Test {
 protected:
  // `cwd`: the working directory, relative to the folder.
  explicit RuleFolders(std::string_view cwd = "cwd") : cwd_name_(cwd) {}

  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "corvane-rules-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    project_ = root_ / "project";
    cwd_ = root_ / cwd_name_;
    home_ = root_ / "home";
    for (const auto& dir : {project_, cwd_, home_}) std::filesystem::create_directories(dir);
    if (const char* home = std::getenv("HOME")) saved_home_ = home;
    ::setenv("HOME", home_.c_str(), 1);
    saved_cwd_ = std::filesystem::current_path();
  }

  void TearDown() override {
    std::filesystem::current_path(saved_cwd_);
    if (saved_home_) {
      ::setenv("HOME", saved_home_->c_str(), 1);
    } else {
      ::unsetenv("HOME");
    }
    std::error_code ignored;
    std::filesystem::permissions(root_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(root_, ignored);
  }

  static void write(const std::filesystem::path& path, std::string_view text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  std::filesystem::path user_file() const { return home_ / ".config/corvane/rules.toml"; }

  std::filesystem::path root_, project_, cwd_, home_;

 private:
  std::string cwd_name_;
  std::optional<std::string> saved_home_;
  std::filesystem::path saved_cwd_;
};

}  // namespace corvane::test
