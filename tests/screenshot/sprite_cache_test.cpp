// The painted-sprite cache gives back exactly what was written for its key, and nothing for
// another key or a damaged file (the game then paints the recipes again).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/render/sprite_cache.h"
#include "store/temp_dir.h"

using namespace app::render;

namespace {

PaintedSet TwoSprites() {
  PaintedSet set;
  PaintedSprite a;
  a.name = "Panel";
  a.meta.width = 3;
  a.meta.height = 2;
  a.meta.border[0] = 1;
  a.meta.border[3] = 2;
  a.bitmap = Bitmap(3, 2);
  for (size_t i = 0; i < a.bitmap.pixels.size(); ++i) a.bitmap.pixels[i] = static_cast<uint8_t>(i * 7);
  PaintedSprite b;
  b.name = "Empty";
  set.sprites = {a, b};
  set.problems = {"sprite \"Broken\": unknown shape \"blob\""};
  return set;
}

TEST(SpriteCache, RoundTripForItsKeyOnly) {
  TempDir dir;
  auto file = dir.path() / "sub" / "sprites.cache";
  PaintedSet set = TwoSprites();
  ASSERT_TRUE(WriteSpriteCache(file, 42, set));
  auto back = ReadSpriteCache(file, 42);
  ASSERT_TRUE(back.has_value());
  ASSERT_EQ(back->sprites.size(), 2u);
  EXPECT_EQ(back->sprites[0].name, "Panel");
  EXPECT_EQ(back->sprites[0].meta.width, 3);
  EXPECT_EQ(back->sprites[0].meta.border[3], 2);
  EXPECT_EQ(back->sprites[0].bitmap.pixels, set.sprites[0].bitmap.pixels);
  EXPECT_EQ(back->sprites[1].bitmap.width, 0);
  EXPECT_EQ(back->problems, set.problems);

  EXPECT_FALSE(ReadSpriteCache(file, 43).has_value());  // stale: another recipe set or build
  EXPECT_FALSE(ReadSpriteCache(dir.path() / "missing.cache", 42).has_value());
  // Cut short anywhere: refused, never half a set.
  auto size = std::filesystem::file_size(file);
  for (auto keep : {size - 1, size / 2, uintmax_t{12}}) {
    std::filesystem::resize_file(file, keep);
    EXPECT_FALSE(ReadSpriteCache(file, 42).has_value()) << keep;
    ASSERT_TRUE(WriteSpriteCache(file, 42, set));
  }
}

TEST(SpriteCache, KeyFollowsTheRecipesAndPictures) {
  TempDir dir;
  auto key = SpriteCacheKey({"{}", "file:a"}, {dir.path()});
  ASSERT_TRUE(key.has_value());
  EXPECT_EQ(key, SpriteCacheKey({"{}", "file:a"}, {dir.path()}));
  EXPECT_NE(key, SpriteCacheKey({"{}", "file:b"}, {dir.path()}));
  std::ofstream(dir.path() / "Coin.png") << "png";
  EXPECT_NE(key, SpriteCacheKey({"{}", "file:a"}, {dir.path()}));
}

}  // namespace
