#pragma once
#include <filesystem>

#include "app/render/bitmap.h"

namespace app::render {
// Writes the picture as an opaque PNG; false when the file cannot be written.
bool WritePng(const std::filesystem::path& path, const Bitmap& picture);
}  // namespace app::render
