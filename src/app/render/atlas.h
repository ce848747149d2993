#pragma once
// One texture holds every glyph and sprite, so a whole frame draws from one texture and the
// batcher only flushes when its buffer fills or the pass changes. Regions are packed on
// shelves; the CPU copy is uploaded in the dirty band before drawing.
#include <cstdint>

#include "app/render/bitmap.h"

namespace app::render {

struct AtlasRegion {
  int x = 0, y = 0, w = 0, h = 0;  // pixels, from the top-left
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  bool valid() const { return w > 0; }
};

class Atlas {
 public:
  explicit Atlas(int size = 2048);
  // Copies the picture in with a one-pixel gap; an invalid region when the atlas is full.
  AtlasRegion Add(const Bitmap& picture);
  // A region of pure white: plain rectangles and shaded boxes sample it.
  const AtlasRegion& white() const { return white_; }
  int size() const { return size_; }
  const Bitmap& bitmap() const { return bitmap_; }

  // GL side (needs a current context).
  void Upload();
  unsigned texture() const { return texture_; }
  void Release();

 private:
  int size_;
  Bitmap bitmap_;
  int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
  int dirtyMin_ = 0, dirtyMax_ = 0;  // rows to upload, [min, max)
  AtlasRegion white_;
  unsigned texture_ = 0;
};

}  // namespace app::render
