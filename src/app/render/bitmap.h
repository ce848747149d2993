#pragma once
// An RGBA8 picture in memory, rows from the top.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace app::render {

struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4

  Bitmap() = default;
  Bitmap(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0) {}
  uint8_t* at(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
  const uint8_t* at(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
};

}  // namespace app::render
