#pragma once
// Painted sprites kept on disk, so a window's first frame does not wait for every recipe to
// be painted again (painting the default content takes far longer than reading it back).
//
// The build bakes one beside the executable (render/bake/bake_sprites.cpp) and into the browser
// build's data; the recipes (content/sprites.json) stay the source. One file holds every
// sprite of one recipe set: names, sizes, nine-slice borders, problems and pixels, in the
// order they went into the atlas, and the text font's printable ASCII glyphs (their distance
// fields were most of the rest of a window's start). Its key is a hash of everything the pictures come from:
// the painter's own sources (a stamp the build computes), the recipe texts, every picture
// file (name and bytes) and the fonts (name and size). A file for another key (stale) or one
// that does not read back whole (damaged) is painted afresh, with a line in the log; the
// window then keeps the new set in $XDG_CACHE_HOME/firetown/ (default ~/.cache/firetown/)
// under its key. The browser build only reads its packed copy.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/render/bitmap.h"
#include "app/render/font.h"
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
  std::vector<BakedGlyph> glyphs;  // the text font's printable ASCII, baked with the sprites
};

// The key of a recipe set.
uint64_t SpriteCacheKey(const std::vector<std::string>& recipeTexts, const std::vector<std::filesystem::path>& pictureDirs,
                        const std::vector<std::filesystem::path>& fontFiles = {});
// Where the set of `key` is read from, in order: the atlas the build baked beside the
// executable, then the player's cache file for this very key, which takes a set painted at
// start (the baked one is never written over: other content folders have other keys).
std::vector<std::filesystem::path> SpriteCachePlaces(uint64_t key);
enum class CacheRead { ok, missing, stale, damaged };
// Reads a cache file written for this key into `out` (left empty unless ok).
CacheRead ReadSpriteCache(const std::filesystem::path& file, uint64_t key, PaintedSet& out);
// Writes it (to a temporary file renamed into place); false when the folder is not writable.
bool WriteSpriteCache(const std::filesystem::path& file, uint64_t key, const PaintedSet& set);

}  // namespace app::render
