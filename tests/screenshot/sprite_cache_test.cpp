// The painted-sprite cache gives back exactly what was written for its key, and nothing for
// another key or a damaged file (the game then paints the recipes again, and says why).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/render/font.h"
#include "app/render/sprite_cache.h"
#include "engine/log.h"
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
  BakedGlyph g;
  g.codepoint = 'A';
  g.xOffset = -1.5f;
  g.advance = 20.25f;
  g.bitmap = Bitmap(2, 3);
  g.bitmap.pixels[5] = 77;
  set.glyphs = {g};
  return set;
}

TEST(SpriteCache, RoundTripForItsKeyOnly) {
  TempDir dir;
  auto file = dir.path() / "sub" / "sprites.cache";
  PaintedSet set = TwoSprites();
  ASSERT_TRUE(WriteSpriteCache(file, 42, set));
  PaintedSet back;
  ASSERT_EQ(ReadSpriteCache(file, 42, back), CacheRead::ok);
  ASSERT_EQ(back.sprites.size(), 2u);
  EXPECT_EQ(back.sprites[0].name, "Panel");
  EXPECT_EQ(back.sprites[0].meta.width, 3);
  EXPECT_EQ(back.sprites[0].meta.border[3], 2);
  EXPECT_EQ(back.sprites[0].bitmap.pixels, set.sprites[0].bitmap.pixels);
  EXPECT_EQ(back.sprites[1].bitmap.width, 0);
  EXPECT_EQ(back.problems, set.problems);
  ASSERT_EQ(back.glyphs.size(), 1u);
  EXPECT_EQ(back.glyphs[0].codepoint, uint32_t{'A'});
  EXPECT_EQ(back.glyphs[0].xOffset, -1.5f);
  EXPECT_EQ(back.glyphs[0].advance, 20.25f);
  EXPECT_EQ(back.glyphs[0].bitmap.pixels, set.glyphs[0].bitmap.pixels);

  // Stale (another recipe set or painter) and missing are told apart from damaged.
  EXPECT_EQ(ReadSpriteCache(file, 43, back), CacheRead::stale);
  EXPECT_TRUE(back.sprites.empty());
  EXPECT_EQ(ReadSpriteCache(dir.path() / "missing.cache", 42, back), CacheRead::missing);
  // Cut short anywhere, or with something after the set: refused, never half a set.
  auto size = std::filesystem::file_size(file);
  for (auto keep : {size - 1, size / 2, uintmax_t{12}, uintmax_t{3}}) {
    std::filesystem::resize_file(file, keep);
    EXPECT_EQ(ReadSpriteCache(file, 42, back), CacheRead::damaged) << keep;
    EXPECT_TRUE(back.sprites.empty());
    ASSERT_TRUE(WriteSpriteCache(file, 42, set));
  }
  std::ofstream(file, std::ios::app | std::ios::binary) << "x";
  EXPECT_EQ(ReadSpriteCache(file, 42, back), CacheRead::damaged);
}

// A damaged size must not make the reader ask for more memory than the file holds.
TEST(SpriteCache, HugeSizesInADamagedFileAreRefused) {
  TempDir dir;
  auto file = dir.path() / "sprites.cache";
  PaintedSet set = TwoSprites();
  ASSERT_TRUE(WriteSpriteCache(file, 42, set));
  std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
  // magic (8), key (8), count (4), name length (4) + "Panel", width, height, then the
  // bitmap's width: set it to the largest side allowed.
  f.seekp(8 + 8 + 4 + 4 + 5 + 4 + 4);
  int32_t side = 1 << 14;
  f.write(reinterpret_cast<const char*>(&side), sizeof side);
  f.write(reinterpret_cast<const char*>(&side), sizeof side);
  f.close();
  PaintedSet back;
  EXPECT_EQ(ReadSpriteCache(file, 42, back), CacheRead::damaged);
}

TEST(SpriteCache, KeyFollowsTheRecipesAndPictureBytesNotTheirFolder) {
  TempDir dir;
  auto a = dir.path() / "a", b = dir.path() / "b";
  std::filesystem::create_directories(a);
  std::filesystem::create_directories(b);
  std::ofstream(a / "Coin.png") << "png";
  std::ofstream(b / "Coin.png") << "png";
  auto key = SpriteCacheKey({"{}", "file:a"}, {a});
  EXPECT_EQ(key, SpriteCacheKey({"{}", "file:a"}, {a}));
  // The browser build bakes from the build's folder and reads from its own.
  EXPECT_EQ(key, SpriteCacheKey({"{}", "file:a"}, {b}));
  EXPECT_NE(key, SpriteCacheKey({"{}", "file:b"}, {a}));
  std::ofstream(b / "Coin.png") << "more";
  EXPECT_NE(key, SpriteCacheKey({"{}", "file:a"}, {b}));
  std::ofstream(a / "Star.png") << "png";
  EXPECT_NE(key, SpriteCacheKey({"{}", "file:a"}, {a}));
}

// The build's bake is what the game reads back; a recipe changed after the bake makes it
// stale, and a damaged atlas where the game looks is painted again with a line in the log.
TEST(SpriteCache, BakedSetIsReadBackUntilTheRecipesChange) {
  TempDir dir;
  auto recipes = dir.path() / "sprites.json";
  std::ofstream(recipes) << R"({"sprites": {"Dot": {"size": [8, 8], "layers": [{"shape": "circle", "fill": "#ff0000"}]}}})";
  auto baked = dir.path() / "baked.cache";
  std::string error;
  ASSERT_TRUE(SpriteSet::Bake(recipes, baked, error)) << error;
  PaintedSet back;
  ASSERT_EQ(ReadSpriteCache(baked, SpriteSet::Key(recipes), back), CacheRead::ok);
  bool dot = false;
  for (const auto& s : back.sprites) dot = dot || (s.name == "Dot" && s.bitmap.width == 8);
  EXPECT_TRUE(dot);
  EXPECT_EQ(back.glyphs.size(), 95u) << "printable ASCII of the text font comes baked too";
  std::ofstream(recipes) << R"({"sprites": {"Dot": {"size": [9, 9], "layers": []}}})";
  EXPECT_EQ(ReadSpriteCache(baked, SpriteSet::Key(recipes), back), CacheRead::stale);
  EXPECT_FALSE(SpriteSet::Bake(recipes, recipes / "x", error));  // a file is no folder
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;

  // Damaged where the game reads first: painted again, said in the log, no crash.
  auto place = dir.path() / "beside-the-game.cache";
  std::ofstream(place, std::ios::binary | std::ios::trunc) << "FTSPRC1\nab";
  engine::LogCapture log;
  Atlas atlas(2048);
  Font font;
  ASSERT_TRUE(font.Load(DefaultFontPath(false), atlas));
  SpriteSet set;
  set.Load(recipes, atlas, &font, &font, {place});
  EXPECT_NE(set.Find("Dot"), nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1) << "the damage is said once";
  bool said = false;
  for (const auto& line : log.lines()) said = said || line.text.find(place.string() + " is damaged") != std::string::npos;
  EXPECT_TRUE(said);
  EXPECT_EQ(ReadSpriteCache(place, SpriteSet::Key(recipes), back), CacheRead::ok) << "the new set is kept";
  // The baked atlas beside the game is never written over; the player's cache is per key.
  auto places = SpriteCachePlaces(42);
  ASSERT_FALSE(places.empty());
  EXPECT_EQ(places.front().filename(), "firetown-sprites.cache");
  EXPECT_NE(places.back().filename().string().find("000000000000002a"), std::string::npos);
}

}  // namespace
