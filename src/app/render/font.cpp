/*
 * Loads a TrueType face through stb_truetype and turns UTF-8 strings into coloured, textured
 * quads. Load must succeed before glyphs are fetched or baked; after that GetGlyph looks in
 * glyphs_ and, on a miss, runs Bake and Adopt to fill it. Layout strips markup, breaks lines using
 * the glyph advances and places the quads, while LayoutCached keeps its results until EndFrame
 * drops the stale ones. Glyph metrics are stored at the bake size, so callers scale them by
 * pixelSize / kBakeSize. Rasterize stands apart: it draws straight from the outlines and uses
 * neither the atlas nor glyphs_.
 */
#include "app/render/font.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include "engine/file_bytes.h"

namespace app::render {
namespace {

constexpr int kPadding = 6;        // distance-field reach around each glyph, bake pixels
constexpr float kOnEdge = 128;     // the outline's value
// Field units per bake pixel: 128 / 6 is about 21.3, so the value falls from 128 on the outline to
// 0 six pixels outside, just where the padding ends.
constexpr float kDistScale = kOnEdge / kPadding;

// Gives -1 for anything that is not a hex digit. The cast to unsigned char matters because tolower
// is undefined for negative values.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

namespace {
// Calls `put` with each code point of `s`; a bad byte gives U+FFFD.
template <class Put>
void EachCodePoint(std::string_view s, Put&& put) {
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits tell how many continuation bytes follow: 110 one, 1110 two, 11110
    // three. A stray continuation byte such as 0x80 matches none and gives -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0) {
      put(char32_t{0xFFFD});
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload: 5, 4 or 3 bits for one, two or three extra bytes.
    // For C3 A9, C3 leaves 3, and 3 << 6 | 0x29 is U+00E9.
    char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
    bool bad = false;
    for (int k = 1; k <= extra; ++k) {
      // The length test comes first, so a sequence cut off by the end of the string counts as bad
      // without reading past it.
      if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) >> 6) != 2) {
        bad = true;
        break;
      }
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    // Only the lead byte is skipped, so the bytes after it are looked at afresh: E2 41 gives
    // U+FFFD and then 'A', not one lost letter.
    if (bad) {
      put(char32_t{0xFFFD});
      ++i;
      continue;
    }
    put(cp);
    i += extra + 1;
  }
}
}  // namespace

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  // Each code point uses up at least one byte, so the byte count is an upper bound and the string
  // does not regrow.
  out.reserve(s.size());
  EachCodePoint(s, [&](char32_t c) { out.push_back(c); });
  return out;
}

bool ParseColorName(std::string_view name, engine::Color& out) {
  std::string n(name);
  // Quotes are allowed around the value.
  if (n.size() >= 2 && (n.front() == '"' || n.front() == '\'')) n = n.substr(1, n.size() - 2);
  if (!n.empty() && n[0] == '#') {
    std::string hex = n.substr(1);
    // The short forms double each digit, so "f80" becomes "ff8800" and the code below handles only
    // two digits per channel.
    if (hex.size() == 3 || hex.size() == 4) {
      std::string wide;
      for (char c : hex) wide += std::string(2, c);
      hex = wide;
    }
    if (hex.size() != 6 && hex.size() != 8) return false;
    // Alpha starts at 1 and stays there for six digits; eight digits overwrite it.
    float v[4] = {1, 1, 1, 1};
    for (size_t k = 0; k < hex.size() / 2; ++k) {
      int hi = HexDigit(hex[2 * k]), lo = HexDigit(hex[2 * k + 1]);
      // Leaves before `out` is written, so on failure the caller's colour is unchanged.
      if (hi < 0 || lo < 0) return false;
      v[k] = (hi * 16 + lo) / 255.0f;
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
  }
  std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
  struct Named {
    const char* name;
    engine::Color color;
  };
  static const Named kNames[] = {
      {"red", {1, 0, 0}},          {"green", {0, 0.5f, 0}},          {"lime", {0, 1, 0}},
      {"blue", {0, 0, 1}},         {"yellow", {1, 0.92f, 0.016f}},   {"white", {1, 1, 1}},
      {"black", {0, 0, 0}},        {"orange", {1, 0.65f, 0}},        {"grey", {0.5f, 0.5f, 0.5f}},
      {"gray", {0.5f, 0.5f, 0.5f}}, {"cyan", {0, 1, 1}},             {"magenta", {1, 0, 1}},
      {"purple", {0.5f, 0, 0.5f}}, {"brown", {0.65f, 0.16f, 0.16f}}, {"aqua", {0, 1, 1}},
      {"gold", {1, 0.84f, 0}},
  };
  for (const auto& k : kNames)
    if (n == k.name) {
      out = k.color;
      return true;
    }
  return false;
}

std::vector<TextRun> ParseMarkup(std::string_view text, engine::Color base) {
  std::vector<TextRun> runs;
  // The base colour sits at the bottom and is never popped, so stack.back() is valid throughout.
  std::vector<engine::Color> stack{base};
  std::string pending;
  // Closes the run collected so far in the colour now in force. It has to run before the stack
  // changes, or the text before a tag would take the colour after it.
  auto flush = [&] {
    if (pending.empty()) return;
    runs.push_back({DecodeUtf8(pending), stack.back()});
    pending.clear();
  };
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      size_t close = text.find('>', i);
      if (close != std::string_view::npos) {
        std::string_view tag = text.substr(i + 1, close - i - 1);
        bool handled = true;
        if (tag.rfind("color=", 0) == 0) {
          engine::Color c;
          if (ParseColorName(tag.substr(6), c)) {
            flush();
            // The tag's alpha is scaled by the base alpha, so coloured words fade with their
            // label: 0.5 in the tag under a base of 0.5 gives 0.25. Nested tags multiply by the
            // base, not by the enclosing colour.
            c.a *= base.a;
            stack.push_back(c);
          } else {
            handled = false;
          }
        } else if (tag == "/color") {
          flush();
          // A surplus closing tag is still removed from the text but leaves the base colour in
          // place.
          if (stack.size() > 1) stack.pop_back();
        } else if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag.rfind("size=", 0) == 0 || tag == "/size") {
          // Styles the one face cannot show are dropped.
        } else {
          handled = false;
        }
        if (handled) {
          i = close + 1;
          continue;
        }
      }
    }
    // Bytes can be copied singly because '<' never occurs inside a multi-byte UTF-8 sequence. For
    // an unhandled tag only its '<' is taken here, so scanning resumes right behind it: in "<<b>"
    // the first '<' stays as text and "<b>" is still dropped.
    pending += text[i];
    ++i;
  }
  flush();
  return runs;
}

std::filesystem::path DefaultFontPath(bool bold) {
#ifdef FIRETOWN_FONT_DIR
  // The browser build ships the faces cut down to the characters the game draws.
  return std::filesystem::path(FIRETOWN_FONT_DIR) / (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
#else
  return bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf" : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
#endif
}

// info_ is a void pointer so that the header need not include stb; the cast restores the type that
// delete requires.
Font::~Font() { delete static_cast<stbtt_fontinfo*>(info_); }

bool Font::Load(const std::filesystem::path& path, Atlas& atlas) {
  std::string bytes;
  if (!engine::ReadWholeFile(path, bytes)) return false;
  // stb's font info keeps a pointer into these bytes instead of copying them, so data_ must stay
  // unchanged for as long as info_ is in use.
  data_.assign(bytes.begin(), bytes.end());
  auto* info = new stbtt_fontinfo;
  if (!stbtt_InitFont(info, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0))) {
    delete info;
    data_.clear();
    return false;
  }
  delete static_cast<stbtt_fontinfo*>(info_);
  info_ = info;
  atlas_ = &atlas;
  // stb measures pixel height from ascent to descent, so ascent_ - descent_ comes to 48 (descent
  // is negative), and LineHeight(24) is 24 plus half of lineGap_.
  scale_ = stbtt_ScaleForPixelHeight(info, kBakeSize);
  int ascent, descent, gap;
  stbtt_GetFontVMetrics(info, &ascent, &descent, &gap);
  ascent_ = ascent * scale_;
  descent_ = descent * scale_;
  lineGap_ = gap * scale_;
  // Glyphs fetched earlier hold metrics of the previous face and regions of the previous atlas.
  glyphs_.clear();
  return true;
}

bool Font::Covers(char32_t cp) const {
  if (info_ == nullptr) return false;
  return cp == U' ' || cp == U'\n' || stbtt_FindGlyphIndex(static_cast<stbtt_fontinfo*>(info_), static_cast<int>(cp)) != 0;
}

// Touches neither the atlas nor glyphs_, so glyphs can be baked ahead and handed to Adopt later.
// The result keeps the requested code point even when the replacement box was drawn for it.
BakedGlyph Font::Bake(char32_t cp) {
  BakedGlyph b;
  b.codepoint = static_cast<uint32_t>(cp);
  auto* info = static_cast<stbtt_fontinfo*>(info_);
  int index = stbtt_FindGlyphIndex(info, static_cast<int>(cp));
  // Not in the font: the replacement box rather than nothing.
  if (index == 0 && cp != U' ' && cp != 0xFFFD) index = stbtt_FindGlyphIndex(info, 0xFFFD);
  int advance, lsb;
  stbtt_GetGlyphHMetrics(info, index, &advance, &lsb);
  b.advance = advance * scale_;
  int w = 0, h = 0, xoff = 0, yoff = 0;
  unsigned char* sdf = stbtt_GetGlyphSDF(info, scale_, index, kPadding, static_cast<unsigned char>(kOnEdge), kDistScale,
                                         &w, &h, &xoff, &yoff);
  // A glyph without an outline, such as the space, yields no field; its bitmap stays empty and
  // only the advance counts.
  if (sdf && w > 0 && h > 0) {
    b.bitmap = Bitmap(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint8_t* p = b.bitmap.at(x, y);
        p[0] = p[1] = p[2] = 255;
        p[3] = sdf[y * w + x];
      }
    // The offsets already include the padding, so the quad reaches 6 bake pixels beyond the
    // outline on each side.
    b.xOffset = static_cast<float>(xoff);
    b.yOffset = static_cast<float>(yoff);
  }
  if (sdf) stbtt_FreeSDF(sdf, nullptr);
  return b;
}

// Needs the atlas that Load set. The early return keeps a second copy of the same glyph from
// taking atlas space, and a blank glyph is recorded without a region.
void Font::Adopt(const BakedGlyph& baked) {
  const char32_t cp = static_cast<char32_t>(baked.codepoint);
  if (glyphs_.count(cp)) return;
  Glyph g;
  g.advance = baked.advance;
  if (baked.bitmap.width > 0 && baked.bitmap.height > 0) {
    g.region = atlas_->Add(baked.bitmap);
    g.xOffset = baked.xOffset;
    g.yOffset = baked.yOffset;
  }
  g.ok = true;
  glyphs_[cp] = g;
}

// The reference points into glyphs_. Later insertions do not move an unordered_map's elements, so
// it holds until Load clears the map.
const Glyph& Font::GetGlyph(char32_t cp) {
  auto it = glyphs_.find(cp);
  if (it != glyphs_.end()) return it->second;
  auto* info = static_cast<stbtt_fontinfo*>(info_);
  // U+FFFD is exempt, which ends the recursion below when the face lacks that one too.
  if (stbtt_FindGlyphIndex(info, static_cast<int>(cp)) == 0 && cp != U' ' && cp != 0xFFFD) {
    // Not in the font: show the replacement box rather than nothing.
    Glyph fallback = GetGlyph(0xFFFD);
    // Stored under the missing character's own code, so the next request is a plain hit; it shares
    // the box's atlas region.
    return glyphs_[cp] = fallback;
  }
  Adopt(Bake(cp));
  return glyphs_[cp];
}

// Sums advances without kerning, baking glyphs not seen before. An advance of 24 at the bake size
// measures 8 at pixel size 16.
float Font::Width(std::string_view utf8, float pixelSize) {
  float w = 0;
  EachCodePoint(utf8, [&](char32_t c) { w += GetGlyph(c).advance; });
  return w * pixelSize / kBakeSize;
}

float Font::Width(const std::u32string& text, float pixelSize) {
  float w = 0;
  for (char32_t c : text) w += GetGlyph(c).advance;
  return w * pixelSize / kBakeSize;
}

// Works in two passes: the first records pen positions and the box around all glyph bitmaps, the
// second draws each glyph into that box. An unloaded font, empty text or text with nothing visible
// gives an empty bitmap.
Bitmap Font::Rasterize(const std::u32string& text, float pixelSize) {
  auto* info = static_cast<stbtt_fontinfo*>(info_);
  if (!info || text.empty()) return {};
  float scale = stbtt_ScaleForPixelHeight(info, pixelSize);
  // Pen positions and the box of every glyph's bitmap.
  int minX = 1 << 30, minY = 1 << 30, maxX = -(1 << 30), maxY = -(1 << 30);
  float pen = 0;
  std::vector<float> pens;
  for (char32_t c : text) {
    pens.push_back(pen);
    int x0, y0, x1, y1;
    stbtt_GetCodepointBitmapBox(info, static_cast<int>(c), scale, scale, &x0, &y0, &x1, &y1);
    // Glyphs start on whole pixels, while the pen itself keeps its fraction so rounding does not
    // build up along the line. The second pass must floor the same way to match the box.
    int px = static_cast<int>(std::floor(pen));
    if (x1 > x0 && y1 > y0) {
      minX = std::min(minX, px + x0);
      maxX = std::max(maxX, px + x1);
      minY = std::min(minY, y0);
      maxY = std::max(maxY, y1);
    }
    int advance, lsb;
    stbtt_GetCodepointHMetrics(info, static_cast<int>(c), &advance, &lsb);
    pen += advance * scale;
  }
  // With only blank glyphs the starting extremes are untouched, and this catches them before a
  // size is computed.
  if (maxX <= minX || maxY <= minY) return {};
  int w = maxX - minX, h = maxY - minY;
  std::vector<unsigned char> coverage(static_cast<size_t>(w) * h, 0);
  for (size_t i = 0; i < text.size(); ++i) {
    int x0, y0, x1, y1;
    stbtt_GetCodepointBitmapBox(info, static_cast<int>(text[i]), scale, scale, &x0, &y0, &x1, &y1);
    if (x1 <= x0 || y1 <= y0) continue;
    int gw = x1 - x0, gh = y1 - y0;
    std::vector<unsigned char> glyph(static_cast<size_t>(gw) * gh, 0);
    stbtt_MakeCodepointBitmap(info, glyph.data(), gw, gh, gw, scale, scale, static_cast<int>(text[i]));
    int ox = static_cast<int>(std::floor(pens[i])) + x0 - minX, oy = y0 - minY;
    for (int y = 0; y < gh; ++y)
      for (int x = 0; x < gw; ++x) {
        int tx = ox + x, ty = oy + y;
        if (tx < 0 || ty < 0 || tx >= w || ty >= h) continue;
        unsigned char& d = coverage[static_cast<size_t>(ty) * w + tx];
        // Where neighbouring boxes overlap the larger coverage wins, so a later glyph's empty
        // corner cannot erase an earlier one and sums cannot overflow a byte.
        d = std::max(d, glyph[static_cast<size_t>(y) * gw + x]);
      }
  }
  Bitmap out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = out.at(x, y);
      p[0] = p[1] = p[2] = 255;
      p[3] = coverage[static_cast<size_t>(y) * w + x];
    }
  return out;
}

std::vector<PlacedGlyph> Font::Layout(std::string_view text, float pixelSize, const engine::Rect& rect,
                                      engine::TextAnchor anchor, engine::Color color) {
  std::vector<PlacedGlyph> out;
  if (!loaded() || pixelSize <= 0) return out;
  const float k = pixelSize / kBakeSize;

  // Flatten the runs into coloured characters, then break into lines.
  struct Char {
    char32_t c;
    engine::Color color;
  };
  std::vector<Char> chars;
  for (const auto& run : ParseMarkup(text, color))
    for (char32_t c : run.text) chars.push_back({c, run.color});

  // `lines` and `widths` grow together and start with one entry, so back() is valid even for empty
  // text.
  std::vector<std::vector<Char>> lines(1);
  std::vector<float> widths(1, 0);
  size_t lastSpace = std::string::npos;  // index in the current line
  for (const Char& ch : chars) {
    if (ch.c == U'\n') {
      lines.emplace_back();
      widths.push_back(0);
      lastSpace = std::string::npos;
      continue;
    }
    // Dropped so that "\r\n" breaks the line once and draws no box.
    if (ch.c == U'\r') continue;
    float adv = GetGlyph(ch.c).advance * k;
    auto& line = lines.back();
    // Half a pixel of slack absorbs rounding: in a width of 100, a line at 95 plus an advance of 8
    // wraps, but 100.4 stays. A space never wraps and hangs over the edge instead. The empty-line
    // test lets a character wider than the rectangle stand alone instead of opening line after
    // line.
    if (widths.back() + adv > rect.width + 0.5f && !line.empty() && ch.c != U' ') {
      // Wrap at the last space of the line, else break the word.
      std::vector<Char> carry;
      if (lastSpace != std::string::npos) {
        // Characters after the last space move down and the space itself is dropped: "hello wor"
        // meeting 'l' becomes "hello" and "wor", and the 'l' joins the latter. Without a space the
        // carry is empty and the word breaks before this character.
        carry.assign(line.begin() + lastSpace + 1, line.end());
        line.resize(lastSpace);
      }
      // Growing `lines` may move its elements, so the `line` reference must not be used from here
      // on; the code below goes through lines.back().
      lines.emplace_back(std::move(carry));
      widths.push_back(0);
      for (const Char& c2 : lines.back()) widths.back() += GetGlyph(c2.c).advance * k;
      float w = 0;
      for (const Char& c2 : lines[lines.size() - 2]) w += GetGlyph(c2.c).advance * k;
      widths[widths.size() - 2] = w;
      // The carried characters all came after the last space, so the new line has none yet.
      lastSpace = std::string::npos;
    }
    if (ch.c == U' ') lastSpace = lines.back().size();
    lines.back().push_back(ch);
    widths.back() += adv;
  }

  const float lineHeight = LineHeight(pixelSize);
  const float total = lineHeight * static_cast<float>(lines.size());
  // Anchors count row by row: 5 gives column 2 and row 1, the right middle.
  int column = static_cast<int>(anchor) % 3;  // 0 left, 1 centre, 2 right
  int row = static_cast<int>(anchor) / 3;     // 0 upper, 1 middle, 2 lower
  // Text taller than the rectangle spills downward when anchored at the top, upward at the bottom
  // and evenly in the middle: with y 100, height 40 and a total of 60, the middle case starts at
  // 150 and ends at 90.
  float top;  // y of the first line's top, screen pixels (y up)
  if (row == 0)
    top = rect.yMax();
  else if (row == 1)
    top = rect.y + rect.height * 0.5f + total * 0.5f;
  else
    top = rect.y + total;

  for (size_t li = 0; li < lines.size(); ++li) {
    // Trailing spaces do not count for alignment.
    float w = widths[li];
    for (size_t j = lines[li].size(); j > 0 && lines[li][j - 1].c == U' '; --j) w -= GetGlyph(U' ').advance * k;
    float x = column == 0 ? rect.x : column == 1 ? rect.x + (rect.width - w) * 0.5f : rect.xMax() - w;
    // Half the line gap goes above the ascent and the other half falls below the descent.
    float baseline = top - lineHeight * static_cast<float>(li) - (ascent_ + lineGap_ * 0.5f) * k;
    for (const Char& ch : lines[li]) {
      const Glyph& g = GetGlyph(ch.c);
      // Blank glyphs emit no quad but still move the pen.
      if (g.region.valid()) {
        PlacedGlyph p;
        p.x0 = x + g.xOffset * k;
        p.x1 = p.x0 + g.region.w * k;
        // yOffset points down while the screen's y points up, hence the minus: baseline 100,
        // offset -40 and k 0.5 put the top at 120.
        p.y1 = baseline - g.yOffset * k;
        p.y0 = p.y1 - g.region.h * k;
        p.u0 = g.region.u0;
        p.u1 = g.region.u1;
        p.v0 = g.region.v1;  // bottom edge of the quad samples the bitmap's last row
        p.v1 = g.region.v0;
        p.color = ch.color;
        out.push_back(p);
      }
      x += g.advance * k;
    }
  }
  return out;
}

namespace {
// Takes the running hash as `h`, so several inputs can be chained into one key.
uint64_t HashBytes(uint64_t h, const void* data, size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;  // FNV-1a
  return h;
}
}  // namespace

const std::vector<PlacedGlyph>& Font::LayoutCached(std::string_view text, float pixelSize, const engine::Rect& rect,
                                                   engine::TextAnchor anchor, engine::Color color) {
  uint64_t h = HashBytes(1469598103934665603ull, text.data(), text.size());
  // Gathered into a plain float array so that only the values are hashed, without padding bytes.
  const float numbers[] = {pixelSize, rect.x, rect.y, rect.width, rect.height, color.r, color.g, color.b, color.a};
  h = HashBytes(h, numbers, sizeof numbers);
  h = HashBytes(h, &anchor, sizeof anchor);
  auto it = layouts_.find(h);
  if (it != layouts_.end()) {
    CachedLayout& c = it->second;
    // The hash only finds it: the inputs decide.
    if (c.text == text && c.size == pixelSize && c.rect.x == rect.x && c.rect.y == rect.y && c.rect.width == rect.width &&
        c.rect.height == rect.height && c.anchor == anchor && c.color.r == color.r && c.color.g == color.g &&
        c.color.b == color.b && c.color.a == color.a) {
      c.lastFrame = frame_;
      return c.glyphs;
    }
    // Same hash but other inputs: the old entry gives way, as a key holds one layout.
    layouts_.erase(it);
  }
  if (layouts_.empty()) layouts_.reserve(1024);
  CachedLayout& c = layouts_[h];
  c = {std::string(text), pixelSize, rect, anchor, color, Layout(text, pixelSize, rect, anchor, color), frame_};
  return c.glyphs;
}

void Font::EndFrame() {
  ++frame_;
  // Every few seconds at 60 frames a second: texts that changed (a counting amount) leave
  // their old layouts behind.
  constexpr uint64_t kKeep = 120;
  // Sweeps only on every 120th frame. An entry goes once it has been unused for more than 120
  // frames, so depending on when it was last used it lasts 121 to 240.
  if (frame_ % kKeep != 0) return;
  for (auto it = layouts_.begin(); it != layouts_.end();)
    it = frame_ - it->second.lastFrame > kKeep ? layouts_.erase(it) : std::next(it);
}

// Shrink to fit: the largest size, down to the minimum, at which the text's longest line
// fits the width and its lines the height.
float FitTextSize(const engine::Text& text, float size, float minSize, const engine::Rect& rect, Font& font) {
  // Measures once at full size and scales, since widths and line heights grow in proportion to the
  // size. Only explicit line breaks count; wrapping is not considered.
  float widest = 0;
  int lines = 0;
  std::string_view all = text.shown();
  // The `<=` lets empty text count as one line and a trailing line break add an empty last one.
  for (size_t start = 0; start <= all.size();) {
    size_t end = all.find('\n', start);
    std::string_view line = all.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    widest = std::max(widest, font.Width(line, size));
    ++lines;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  float k = 1;
  // The tighter limit wins: 150 wide in 100 gives 0.67, 24 tall in 20 gives 0.83, so k is 0.67 and
  // size 30 becomes about 19.6 after the 0.98 below.
  if (widest > rect.width && widest > 0) k = std::min(k, rect.width / widest);
  float tall = font.LineHeight(size) * static_cast<float>(lines);
  if (tall > rect.height && tall > 0) k = std::min(k, rect.height / tall);
  // The 2% margin also applies to text that already fits, so 30 becomes 29.4. minSize wins over
  // fitting, so the text may still overflow at that size.
  return std::max(minSize, size * k * 0.98f);
}


float FitWithDefaultFont(const engine::Text& text, float size, float minSize, const engine::Rect& rect) {
  // Measuring needs only the advances; the glyphs land in an atlas of its own, never drawn.
  static Atlas atlas(1024);
  static Font font;
  // Runs once, after the atlas and font it uses are built. A failed load is not retried: each
  // later call returns minSize.
  static const bool loaded = font.Load(DefaultFontPath(), atlas);
  if (!loaded) return minSize;
  return FitTextSize(text, size, minSize, rect, font);
}

}  // namespace app::render
