#pragma once
// The pictures a window test checked, written out only when one of its checks failed, into a
// folder of their own that is kept for a look: a passing run writes nothing, and two runs on
// one machine never write into the same place.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "app/render/bitmap.h"
#include "app/render/png.h"

class KeptPictures {
 public:
  explicit KeptPictures(std::string prefix) : prefix_(std::move(prefix)) {}
  KeptPictures(const KeptPictures&) = delete;
  KeptPictures& operator=(const KeptPictures&) = delete;
  ~KeptPictures() { WriteIfFailed(); }

  void Keep(std::string name, const app::render::Bitmap& picture) { pictures_.emplace_back(std::move(name), picture); }

  void WriteIfFailed() {
    if (pictures_.empty() || !::testing::Test::HasFailure()) return;
    std::string dir = (std::filesystem::temp_directory_path() / (prefix_ + "-XXXXXX")).string();
    if (mkdtemp(dir.data()) == nullptr) return;
    for (const auto& [name, picture] : pictures_) app::render::WritePng(std::filesystem::path(dir) / name, picture);
    std::cerr << "the checked pictures are in " << dir << "\n";
    pictures_.clear();
  }

 private:
  std::string prefix_;
  std::vector<std::pair<std::string, app::render::Bitmap>> pictures_;
};
