#pragma once
// Text from a TrueType font: glyphs are baked once as distance fields into the atlas (so one
// bake serves every size), laid out with word wrap and the nine alignments, and coloured by
// the `<color=...>` markup the game's texts use.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/render/atlas.h"
#include "engine/math.h"
#include "engine/ui.h"

namespace app::render {

struct Glyph {
  AtlasRegion region;
  float xOffset = 0, yOffset = 0;  // of the bitmap's top-left from the pen, at the bake size (y down)
  float advance = 0;
  bool ok = false;
};

// A run of text with one colour; markup already removed.
struct TextRun {
  std::u32string text;
  engine::Color color;
};
// Splits "<color=#ff0>gold</color> rest" into runs; <b>, <i> and <size=..> tags are dropped,
// a tag that is not closed stays in force to the end, unknown tags are kept as text.
std::vector<TextRun> ParseMarkup(std::string_view text, engine::Color base);
// "#RGB", "#RRGGBB", "#RRGGBBAA" or a colour name (red, green, blue, yellow, white, black,
// orange, grey, ...); false when unknown.
bool ParseColorName(std::string_view name, engine::Color& out);

// A glyph's distance field and metrics before it is in an atlas: what the build bakes with
// the sprites (sprite_cache.h) so a start need not compute them.
struct BakedGlyph {
  uint32_t codepoint = 0;
  float xOffset = 0, yOffset = 0, advance = 0;
  Bitmap bitmap;
};

// One glyph placed on screen (pixels, y up), ready for the batcher.
struct PlacedGlyph {
  float x0, y0, x1, y1;  // quad, lower-left and upper-right
  float u0, v0, u1, v1;
  engine::Color color;
};

class Font {
 public:
  static constexpr float kBakeSize = 48;  // pixels per em of the distance-field bake

  // False when the file is missing or not a font.
  bool Load(const std::filesystem::path& path, Atlas& atlas);
  bool loaded() const { return !data_.empty(); }

  const Glyph& GetGlyph(char32_t codepoint);
  // The distance field and metrics of a glyph in the font (U+FFFD's for one it lacks).
  BakedGlyph Bake(char32_t codepoint);
  // Takes a glyph baked earlier (by this font's file) into the atlas; one already there stays.
  void Adopt(const BakedGlyph& baked);
  // Whether the face draws the character itself (else it shows as the replacement box).
  bool Covers(char32_t codepoint) const;
  // Lays the text out in the rectangle (screen pixels, y up) at `pixelSize`, wrapping words
  // that would leave it; lines that do not fit overflow vertically like the engine's text.
  std::vector<PlacedGlyph> Layout(std::string_view text, float pixelSize, const engine::Rect& rect,
                                  engine::TextAnchor anchor, engine::Color color);
  // Layout's result from a cache of recent layouts: an unchanged label costs a lookup, not a
  // layout and its allocations, every frame. Valid until the next call.
  const std::vector<PlacedGlyph>& LayoutCached(std::string_view text, float pixelSize, const engine::Rect& rect,
                                               engine::TextAnchor anchor, engine::Color color);
  // Once per drawn frame: forgets, now and then, the layouts no frame has asked for lately.
  void EndFrame();
  float LineHeight(float pixelSize) const { return (ascent_ - descent_ + lineGap_) * pixelSize / kBakeSize; }
  float Width(const std::u32string& text, float pixelSize);
  // The same for UTF-8, without decoding into a new string.
  float Width(std::string_view utf8, float pixelSize);
  // The text as coverage (white with alpha), `pixelSize` pixels per em, tightly cropped; for
  // glyph layers of sprites.
  Bitmap Rasterize(const std::u32string& text, float pixelSize);

 private:
  std::vector<unsigned char> data_;
  void* info_ = nullptr;  // stbtt_fontinfo
  Atlas* atlas_ = nullptr;
  float scale_ = 1;
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;  // at the bake size
  std::unordered_map<char32_t, Glyph> glyphs_;
  struct CachedLayout {
    std::string text;
    float size;
    engine::Rect rect;
    engine::TextAnchor anchor;
    engine::Color color;
    std::vector<PlacedGlyph> glyphs;
    uint64_t lastFrame;
  };
  std::unordered_map<uint64_t, CachedLayout> layouts_;
  uint64_t frame_ = 0;

 public:
  ~Font();
};

// Shrink to fit (a Text's bestFit): the largest size from `size` down to `minSize` (pixels)
// at which the text's longest line fits the rectangle's width and its lines its height.
float FitTextSize(const engine::Text& text, float size, float minSize, const engine::Rect& rect, Font& font);

// The same with the game's font, loaded on first use: how the dump learns the drawn size of
// a headless text (app/dump.h's TextFitter).
float FitWithDefaultFont(const engine::Text& text, float size, float minSize, const engine::Rect& rect);

// UTF-8 to code points; a bad byte becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
// The font the game uses: DejaVu Sans from fonts-dejavu-core (the bold face for `bold`).
std::filesystem::path DefaultFontPath(bool bold = false);

}  // namespace app::render
