/*
 * Encodes a bitmap as a PNG through stb_image_write, making missing parent folders first and
 * turning down an empty picture.
 */
#include "app/render/png.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace app::render {

bool WritePng(const std::filesystem::path& path, const Bitmap& picture) {
  if (picture.width <= 0 || picture.height <= 0) return false;
  if (path.has_parent_path()) {
    // A folder that cannot be made shows up as a failed write.
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
  }
  return stbi_write_png(path.string().c_str(), picture.width, picture.height, 4, picture.pixels.data(), picture.width * 4) != 0;
}

}  // namespace app::render
