#pragma once
// Reads a whole file in one call: streaming it through a stringstream or an
// istreambuf_iterator goes a character at a time, which the browser build's start felt most.
#include <filesystem>
#include <fstream>
#include <string>

namespace engine {

// False when the file cannot be opened or read (then `out` is unspecified).
inline bool ReadWholeFile(const std::filesystem::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size < 0) return false;
  out.resize(static_cast<size_t>(size));
  in.seekg(0);
  return size == 0 || static_cast<bool>(in.read(out.data(), size));
}

}  // namespace engine
