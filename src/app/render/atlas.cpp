/*
 * Packs pictures left to right on shelves in a CPU bitmap and copies the changed rows to a GL
 * texture. Adding needs no GL context and merely widens a band of dirty rows, which the next
 * upload sends and clears. The bitmap outlives the texture, so uploading after a release rebuilds
 * it in full.
 */
#include "app/render/atlas.h"

#include <algorithm>
#include <cstring>

#include "app/render/gl.h"

namespace app::render {

Atlas::Atlas(int size) : size_(size), bitmap_(size, size) {
  Bitmap white(4, 4);
  std::fill(white.pixels.begin(), white.pixels.end(), 255);
  white_ = Add(white);
  // Sample the middle so filtering never reaches the neighbours.
  white_.u0 = white_.u1 = (white_.x + 2.0f) / size_;
  white_.v0 = white_.v1 = (white_.y + 2.0f) / size_;
  dirtyMin_ = 0;
  dirtyMax_ = size_;
}

AtlasRegion Atlas::Add(const Bitmap& picture) {
  const int gap = 1;
  int w = picture.width, h = picture.height;
  if (w <= 0 || h <= 0 || w + gap > size_) return {};
  // Starts a new shelf below the tallest picture of this one. After the 4x4 white block, the next
  // picture on the same shelf starts at x = 6, leaving column 5 as the gap.
  if (shelfX_ + w + gap > size_) {
    shelfY_ += shelfH_ + gap;
    shelfX_ = 0;
    shelfH_ = 0;
  }
  if (shelfY_ + h + gap > size_) return {};
  AtlasRegion r;
  r.x = shelfX_ + gap;
  r.y = shelfY_ + gap;
  r.w = w;
  r.h = h;
  for (int row = 0; row < h; ++row)
    std::memcpy(bitmap_.at(r.x, r.y + row), picture.at(0, row), static_cast<size_t>(w) * 4);
  shelfX_ += w + gap;
  shelfH_ = std::max(shelfH_, h);
  r.u0 = static_cast<float>(r.x) / size_;
  r.v0 = static_cast<float>(r.y) / size_;
  r.u1 = static_cast<float>(r.x + w) / size_;
  r.v1 = static_cast<float>(r.y + h) / size_;
  // Equal bounds mean nothing is dirty. Otherwise the band grows to cover both: rows [6, 16) and
  // [30, 40) become [6, 40).
  if (dirtyMin_ == dirtyMax_) {
    dirtyMin_ = r.y;
    dirtyMax_ = r.y + h;
  } else {
    dirtyMin_ = std::min(dirtyMin_, r.y);
    dirtyMax_ = std::max(dirtyMax_, r.y + h);
  }
  return r;
}

void Atlas::Upload() {
  if (texture_ == 0) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size_, size_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The new texture's contents are undefined, so every row has to be sent.
    dirtyMin_ = 0;
    dirtyMax_ = size_;
  }
  if (dirtyMin_ == dirtyMax_) return;
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, dirtyMin_, size_, dirtyMax_ - dirtyMin_, GL_RGBA, GL_UNSIGNED_BYTE,
                  bitmap_.at(0, dirtyMin_));
  dirtyMin_ = dirtyMax_ = 0;
}

void Atlas::Release() {
  if (texture_) glDeleteTextures(1, &texture_);
  texture_ = 0;
}

}  // namespace app::render
