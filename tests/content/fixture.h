/*
 * Gives a test a private content folder to fill with Write and hand to the loader through dir().
 * The path joins process id, a counter and the test's name, so tests running side by side do not
 * collide.
 */
#pragma once
// A content folder written to a fresh temporary directory, removed when the test ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

namespace content_test {

class TempContent {
 public:
  TempContent() {
    static std::atomic<int> counter{0};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "-" + info->name() : "content";
    for (char& c : name)
      if (c == '/') c = '_';
    dir_ = std::filesystem::temp_directory_path() /
           ("firetown-content-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + name);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "scene");
  }
  ~TempContent() {
    // The overload with an error code does not throw for file system errors, which would end the
    // program from a destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // A copy would delete the same folder a second time, perhaps while the other object still uses
  // it.
  TempContent(const TempContent&) = delete;
  TempContent& operator=(const TempContent&) = delete;

  // relative: "scene/00-a.json", "roster.json".
  void Write(const std::string& relative, const std::string& text) {
    std::filesystem::path p = dir_ / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

}  // namespace content_test
