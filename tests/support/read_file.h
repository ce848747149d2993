#pragma once
// The whole text of a file a test wrote or copied ("" when it cannot be read, which the
// test's own checks then show).
#include <filesystem>
#include <string>

#include "engine/file_bytes.h"

inline std::string ReadFile(const std::filesystem::path& path) {
  std::string text;
  if (!engine::ReadWholeFile(path, text)) text.clear();
  return text;
}
