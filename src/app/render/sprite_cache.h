#pragma once
// Painted sprites kept on disk, so a window's first frame does not wait for every recipe to
// be painted again (painting the default content takes far longer than reading it back).
//
// One file holds every sprite of one recipe set: names, sizes, nine-slice borders, problems
// and pixels, in the order they went into the atlas. Its key is a hash of everything the
// pictures come from: the recipe texts, the picture files (name, size, time) and this
// executable itself (size, time), so any rebuild, recipe or picture change paints afresh.
// The file sits beside the executable, or in $XDG_CACHE_HOME/firetown/ (default
// ~/.cache/firetown/) when that folder cannot be written. Natively only; the browser build
// paints at start.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/render/bitmap.h"
#include "app/render/sprites.h"

namespace app::render {

struct PaintedSprite {
  std::string name;
  Sprite meta;  // without its atlas region
  Bitmap bitmap;
};

struct PaintedSet {
  std::vector<PaintedSprite> sprites;
  std::vector<std::string> problems;
};

// The key of a recipe set; nothing when the executable cannot be identified (no caching).
std::optional<uint64_t> SpriteCacheKey(const std::vector<std::string>& recipeTexts,
                                       const std::vector<std::filesystem::path>& pictureDirs);
// Where a set's cache file is read from, in order.
std::vector<std::filesystem::path> SpriteCachePlaces();
// Reads a cache file written for this key; nothing when it is missing, damaged or stale.
std::optional<PaintedSet> ReadSpriteCache(const std::filesystem::path& file, uint64_t key);
// Writes it (to a temporary file renamed into place); false when the folder is not writable.
bool WriteSpriteCache(const std::filesystem::path& file, uint64_t key, const PaintedSet& set);

}  // namespace app::render
