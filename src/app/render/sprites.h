#pragma once
// Sprites drawn from recipes (docs/recipes.md): layers of shapes, colours and glyphs painted
// into bitmaps at start-up and packed into the atlas. Painting is plain CPU code, so tests
// can check a recipe's pixels without a GPU.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/render/atlas.h"
#include "app/render/bitmap.h"

namespace app::render {

class Font;
struct PaintedSet;

struct Sprite {
  AtlasRegion region;
  int width = 0, height = 0;
  int border[4] = {0, 0, 0, 0};  // left, top, right, bottom pixels kept at size (nine-slice)
  bool sliced() const { return border[0] || border[1] || border[2] || border[3]; }
};

// Where `picture` layers find NAME.png: the content's pictures/ folder first, then the
// pictures the build rasterised from assets/.
std::vector<std::filesystem::path> PictureDirs(const std::filesystem::path& content);

// Paints one recipe. Problems (an unknown shape, a bad colour) are appended to `problems`
// with the sprite's name; what can be drawn still is.
Bitmap PaintSprite(const std::string& name, const nlohmann::json& recipe, Font* font, Font* boldFont,
                   std::vector<std::string>& problems, Sprite& meta,
                   const std::vector<std::filesystem::path>& pictureDirs = {});

class SpriteSet {
 public:
  // Paints the built-in effect sprites (flames, smoke, water, coins, confetti) and every
  // recipe of the file, when it exists, into the atlas; or reads them back from the sprite
  // cache (sprite_cache.h) when it holds this very set, and writes it there otherwise.
  void Load(const std::filesystem::path& recipes, Atlas& atlas, Font* font, Font* boldFont);
  // The same with the places to read the set from; a painted set is kept in the last.
  void Load(const std::filesystem::path& recipes, Atlas& atlas, Font* font, Font* boldFont,
            const std::vector<std::filesystem::path>& places);
  // Paints every sprite of `recipes` (and the built-in ones) and writes them to `out` as the
  // set Load reads back; false with `error` when the font or the file cannot be had.
  static bool Bake(const std::filesystem::path& recipes, const std::filesystem::path& out, std::string& error);
  // The cache key of the set `recipes` paints (sprite_cache.h).
  static uint64_t Key(const std::filesystem::path& recipes);
  // nullptr for an unknown name (the caller draws a plain rectangle and it is logged once).
  const Sprite* Find(std::string_view name);
  size_t count() const { return sprites_.size(); }
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  void Load(const std::filesystem::path& recipes, Atlas& atlas, Font* font, Font* boldFont,
            const std::vector<std::filesystem::path>& places, uint64_t key);
  void Paint(const std::filesystem::path& recipes, Atlas& atlas, Font* font, Font* boldFont, PaintedSet& painted);
  void AddAll(const nlohmann::json& sprites, Atlas& atlas, Font* font, Font* boldFont, PaintedSet& painted);
  void Add(const std::string& name, Sprite meta, const Bitmap& bitmap, Atlas& atlas);
  std::vector<std::filesystem::path> pictureDirs_;
  std::map<std::string, Sprite, std::less<>> sprites_;
  std::vector<std::string> problems_;
  std::vector<std::string> warned_;
};

}  // namespace app::render
