/*
 * Paints sprites on the CPU from JSON recipes, layer over layer, and packs them into the texture
 * atlas, or takes the finished set from a cache file. Load tries each cache place in turn and
 * paints only when none fits, then keeps the result in the last place; Bake runs the same painting
 * against a throwaway atlas just to write the file. Most shapes are distance functions, negative
 * inside, which one loop samples into coverage and Over blends into the bitmap. Paint reads
 * pictures through pictureDirs_, so that must be set first. Built-in recipes go in before the
 * content's, which lets content replace them by name.
 */
#include "app/render/sprites.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "app/render/font.h"
#include "app/render/sprite_cache.h"
#include "engine/file_bytes.h"
#include "engine/log.h"
#include "engine/math.h"

namespace app::render {
namespace {

using nlohmann::json;

// The default is opaque white: what a layer gets when its fill is absent or unreadable.
struct Rgba {
  float r = 1, g = 1, b = 1, a = 1;
};

// Leaves `out` alone unless it succeeds. A string must start with '#', so a bare colour name is
// refused before ParseColorName sees it. A list holds parts on a 0 to 1 scale, and three of them
// mean opaque: [1, 0.5, 0] has alpha 1.
bool ReadColor(const json& v, Rgba& out) {
  if (v.is_string()) {
    engine::Color c;
    std::string s = v.get<std::string>();
    if (s.empty() || s[0] != '#' || !ParseColorName(s, c)) return false;
    out = {c.r, c.g, c.b, c.a};
    return true;
  }
  if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < v.size(); ++i) {
      if (!v[i].is_number()) return false;
      c[i] = v[i].get<float>();
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
  }
  return false;
}

struct P2 {
  float x, y;
};

// Signed distance to a box with centre (cx, cy), half sizes hx and hy and corner radius r, which
// must not exceed either half size. The box is shrunk by r and the result grown back by r, which
// rounds the corners. For a square box of half size 10 at the origin with r 0, the point (13, 4)
// gives 3 and (7, 4) gives -3.
float SdBox(float px, float py, float cx, float cy, float hx, float hy, float r) {
  float qx = std::fabs(px - cx) - (hx - r), qy = std::fabs(py - cy) - (hy - r);
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

float SdEllipse(float px, float py, float cx, float cy, float rx, float ry) {
  // Scaled-circle estimate: exact for circles, close enough for the soft edges of an ellipse.
  float dx = (px - cx) / rx, dy = (py - cy) / ry;
  // k is 1 on the edge. With radii 20 and 10, a point 30 to the right of the centre has k 1.5 and
  // gives 5, though it lies 10 away; for the same reason an outline comes out twice as thick at
  // the ends of the long axis.
  float k = std::sqrt(dx * dx + dy * dy);
  return (k - 1) * std::min(rx, ry);
}

// Distance to the nearest point of the segment, never negative; callers subtract a half width or
// add a sign. The clamp keeps that point between the ends, and a segment of no length counts as
// the point a.
float SdSegment(float px, float py, P2 a, P2 b) {
  float bax = b.x - a.x, bay = b.y - a.y, pax = px - a.x, pay = py - a.y;
  float len = bax * bax + bay * bay;
  float h = len > 0 ? engine::Clamp((pax * bax + pay * bay) / len, 0.0f, 1.0f) : 0;
  float dx = pax - bax * h, dy = pay - bay * h;
  return std::sqrt(dx * dx + dy * dy);
}

float SdPolygon(float px, float py, const std::vector<P2>& v) {
  // Too few points give a distance far beyond the sampling loop's cut-off, so the layer paints
  // nothing.
  if (v.size() < 3) return 1e9f;
  float d = 1e9f;
  bool inside = false;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    d = std::min(d, SdSegment(px, py, v[j], v[i]));
    // Each edge crossed by a ray to the right flips inside, so areas covered twice become holes.
    // Comparing with > on both ends counts a corner shared by two edges once and skips level
    // edges, which would divide by zero.
    if ((v[i].y > py) != (v[j].y > py) && px < (v[j].x - v[i].x) * (py - v[i].y) / (v[j].y - v[i].y) + v[i].x)
      inside = !inside;
  }
  return inside ? -d : d;
}

// Blends c over the pixel with alpha kept separate from colour (not premultiplied), hence the
// division by outA. Half-opaque white over opaque black: a is 0.5, outA is 1, and each channel
// becomes 128. Colours outside 0 to 1 are clamped here, after blending.
void Over(uint8_t* dst, Rgba c, float coverage) {
  float a = c.a * coverage;
  if (a <= 0) return;
  float da = dst[3] / 255.0f;
  float outA = a + da * (1 - a);
  auto mix = [&](int i, float src) {
    float d = dst[i] / 255.0f;
    float v = outA > 0 ? (src * a + d * da * (1 - a)) / outA : src;
    dst[i] = static_cast<uint8_t>(engine::Clamp(v, 0.0f, 1.0f) * 255 + 0.5f);
  };
  mix(0, c.r);
  mix(1, c.g);
  mix(2, c.b);
  dst[3] = static_cast<uint8_t>(engine::Clamp(outA, 0.0f, 1.0f) * 255 + 0.5f);
}

// Transparent pixels take a neighbour's colour so filtering at edges does not darken them.
void BleedEdges(Bitmap& b) {
  // Neighbours are read from the copy: reading the bitmap being changed would not matter for
  // alpha, but the copy keeps every source pixel as painted.
  Bitmap copy = b;
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) {
      // Only colour is filled in below; alpha stays 0, so the picture itself looks the same.
      if (copy.at(x, y)[3] != 0) continue;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= b.width || ny >= b.height) continue;
          const uint8_t* n = copy.at(nx, ny);
          if (n[3] == 0) continue;
          uint8_t* p = b.at(x, y);
          p[0] = n[0];
          p[1] = n[1];
          p[2] = n[2];
          // Leaves both loops at the first neighbour with any alpha, searched from the top left.
          goto next;
        }
    next:;
    }
}

// Whole pixels from 1 to 512: 0 becomes 1, 20.7 becomes 20, 1000 becomes 512.
int ReadSize(const json& v, int fallback) {
  // Clamped as a double: a huge number read straight into an int is undefined behaviour.
  if (v.is_number()) return static_cast<int>(std::clamp(v.get<double>(), 1.0, 512.0));
  return fallback;
}

// The box a layer fills, in sprite pixels (x right, y down).
struct Box {
  float x, y, w, h;
};

// The built-in effect sprites the world renderer uses; content may override any of them.
const char* kBuiltIn = R"({
  "_flame": {"size": [48, 64], "layers": [
    {"shape": "polygon", "points": [[24, 2], [34, 22], [44, 40], [40, 56], [24, 63], [8, 56], [4, 40], [14, 22]],
     "fill": "#FFD54A", "gradient": "#FF5A1F"},
    {"shape": "polygon", "points": [[24, 24], [32, 40], [30, 54], [24, 60], [18, 54], [16, 40]], "fill": "#FFF6C0"}]},
  "_smoke": {"size": 48, "layers": [
    {"shape": "circle", "rect": [6, 14, 24, 24], "fill": "#9A9A9A", "opacity": 0.8},
    {"shape": "circle", "rect": [18, 6, 26, 26], "fill": "#B5B5B5", "opacity": 0.8},
    {"shape": "circle", "rect": [14, 20, 28, 24], "fill": "#A8A8A8", "opacity": 0.8}]},
  "_drop": {"size": 32, "layers": [{"shape": "circle", "inset": 3, "fill": "#9BE3FF", "gradient": "#2E9BE6"}]},
  "_coin": {"size": 48, "layers": [
    {"shape": "circle", "fill": "#FFD23F", "outline": "#B8860B", "outlineWidth": 4},
    {"shape": "glyph", "text": "$", "fill": "#9A6700", "size": 30, "bold": true}]},
  "_disc": {"size": 32, "layers": [{"shape": "circle", "inset": 1, "fill": "#FFFFFF"}]},
  "_star": {"size": 48, "layers": [{"shape": "star", "fill": "#FFFFFF"}]},
  "_ring": {"size": 64, "layers": [{"shape": "ring", "thickness": 6, "fill": "#FFFFFF"}]},
  "_glow": {"size": 96, "border": 44, "layers": [
    {"shape": "roundrect", "radius": 44, "fill": "#FFFFFF", "opacity": 0.1},
    {"shape": "roundrect", "inset": 8, "radius": 36, "fill": "#FFFFFF", "opacity": 0.16},
    {"shape": "roundrect", "inset": 16, "radius": 28, "fill": "#FFFFFF", "opacity": 0.24},
    {"shape": "roundrect", "inset": 24, "radius": 20, "fill": "#FFFFFF", "opacity": 0.34},
    {"shape": "roundrect", "inset": 32, "radius": 12, "fill": "#FFFFFF", "opacity": 0.45}]},
  "_frame": {"size": 64, "border": 24, "layers": [
    {"shape": "roundrect", "radius": 22, "fill": "#FFFFFF00", "outline": "#FFFFFF", "outlineWidth": 5}]},
  "_tree": {"size": [64, 80], "layers": [
    {"shape": "rect", "rect": [27, 50, 10, 28], "fill": "#8D5A3B"},
    {"shape": "circle", "rect": [4, 24, 36, 34], "fill": "#4CAF50", "gradient": "#2E7D32"},
    {"shape": "circle", "rect": [24, 22, 36, 36], "fill": "#5CBF60", "gradient": "#388E3C"},
    {"shape": "circle", "rect": [12, 2, 40, 40], "fill": "#7CD67F", "gradient": "#43A047"}]},
  "_shadow": {"size": 32, "layers": [{"shape": "circle", "fill": "#000000", "opacity": 0.25}]},
  "_round": {"size": 64, "border": 24, "layers": [{"shape": "roundrect", "radius": 24, "fill": "#FFFFFF"}]}
})";

bool LoadPicture(const std::string& name, const std::vector<std::filesystem::path>& dirs, Bitmap& out) {
  // Names are plain file names: no path may climb out of the pictures folders.
  if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name.find("..") != std::string::npos)
    return false;
  for (const auto& dir : dirs) {
    std::filesystem::path file = dir / (name + ".png");
    int w = 0, h = 0, n = 0;
    // The last argument makes the loader return four channels whatever the file holds, which the
    // copy below counts on.
    unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &n, 4);
    // A missing or undecodable file is no error yet: the next folder may have the picture.
    if (!data) continue;
    out = Bitmap(w, h);
    std::copy(data, data + static_cast<size_t>(w) * h * 4, out.pixels.begin());
    stbi_image_free(data);
    return true;
  }
  return false;
}

}  // namespace

// LoadPicture takes the first match, so the content's own pictures win over those of the folder
// set at build time.
std::vector<std::filesystem::path> PictureDirs(const std::filesystem::path& content) {
  std::vector<std::filesystem::path> dirs{content / "pictures"};
#ifdef FIRETOWN_PICTURES
  dirs.emplace_back(FIRETOWN_PICTURES);
#endif
  return dirs;
}

// Paints one recipe and fills in the size and border of `meta`, but not its atlas region. Mistakes
// are added to `problems` and painting goes on with a default or the next layer, so a bitmap of
// the chosen size comes back even from a poor recipe.
Bitmap PaintSprite(const std::string& name, const json& recipe, Font* font, Font* boldFont,
                   std::vector<std::string>& problems, Sprite& meta, const std::vector<std::filesystem::path>& pictureDirs) {
  auto problem = [&](const std::string& what) { problems.push_back("sprite \"" + name + "\": " + what); };
  int w = 64, h = 64;
  if (recipe.contains("size")) {
    const json& s = recipe["size"];
    if (s.is_array() && s.size() == 2) {
      w = ReadSize(s[0], 64);
      h = ReadSize(s[1], 64);
    } else if (s.is_number()) {
      w = h = ReadSize(s, 64);
    } else {
      problem("size must be [w, h] or a number");
    }
  }
  Bitmap bitmap(w, h);
  meta.width = w;
  meta.height = h;
  if (recipe.contains("border")) {
    const json& b = recipe["border"];
    // Clamped before the cast for the same reason as in ReadSize; an edge that is not a number
    // counts as 0.
    auto edge = [](const json& e) { return e.is_number() ? static_cast<int>(std::clamp(e.get<double>(), 0.0, 512.0)) : 0; };
    if (b.is_number()) {
      for (int& e : meta.border) e = edge(b);
    } else if (b.is_array() && b.size() == 4) {
      for (int i = 0; i < 4; ++i) meta.border[i] = edge(b[i]);
    } else {
      problem("border must be a number or [left, top, right, bottom]");
    }
  }
  // A recipe without layers is allowed: it gives a fully transparent sprite and no problem.
  const json layers = recipe.value("layers", json::array());
  if (!layers.is_array()) {
    problem("layers must be a list");
    return bitmap;
  }
  // List order is painting order: each layer goes over those before it.
  for (size_t li = 0; li < layers.size(); ++li) {
    const json& L = layers[li];
    std::string where = "layer " + std::to_string(li);
    if (!L.is_object()) {
      problem(where + " must be an object");
      continue;
    }
    std::string shape = L.value("shape", "");
    Box box{0, 0, static_cast<float>(w), static_cast<float>(h)};
    if (L.contains("rect")) {
      const json& r = L["rect"];
      if (r.is_array() && r.size() == 4 && r[0].is_number() && r[1].is_number() && r[2].is_number() && r[3].is_number())
        box = {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
      else
        problem(where + ": rect must be [x, y, w, h]");
    }
    float inset = L.value("inset", 0.0f);
    // The inset comes off every side: a box of 64 with inset 8 starts 8 further in and is 48 wide.
    box = {box.x + inset, box.y + inset, box.w - 2 * inset, box.h - 2 * inset};
    Rgba fill, gradient, outline;
    bool hasGradient = false, hasOutline = false;
    if (L.contains("fill") && !ReadColor(L["fill"], fill)) problem(where + ": fill is not a colour");
    // The comma expression reports the problem and yields false, so an unreadable gradient falls
    // back to the plain fill.
    if (L.contains("gradient")) hasGradient = ReadColor(L["gradient"], gradient) || (problem(where + ": gradient is not a colour"), false);
    if (L.contains("outline")) hasOutline = ReadColor(L["outline"], outline) || (problem(where + ": outline is not a colour"), false);
    float outlineWidth = L.value("outlineWidth", hasOutline ? 2.0f : 0.0f);
    float opacity = L.value("opacity", 1.0f);
    // Opacity goes into all three colours, as the fill, gradient and outline are blended
    // separately.
    fill.a *= opacity;
    gradient.a *= opacity;
    outline.a *= opacity;
    // Runs down the box from fill at the top to gradient at the bottom, alpha included. In a box
    // from y 0 with height 40, row 10 gets t 0.25; outside the box the end colours hold.
    auto colourAt = [&](float py) {
      if (!hasGradient) return fill;
      float t = box.h > 0 ? engine::Clamp((py - box.y) / box.h, 0.0f, 1.0f) : 0;
      return Rgba{fill.r + (gradient.r - fill.r) * t, fill.g + (gradient.g - fill.g) * t, fill.b + (gradient.b - fill.b) * t,
                  fill.a + (gradient.a - fill.a) * t};
    };

    if (shape == "glyph") {
      // Bold text falls back to the plain font when no bold one was given.
      Font* f = L.value("bold", false) && boldFont ? boldFont : font;
      if (!f || !f->loaded()) {
        problem(where + ": no font for the glyph");
        continue;
      }
      std::u32string text = DecodeUtf8(L.value("text", ""));
      // A character the face lacks would paint the replacement box: say so, by name.
      for (char32_t cp : text)
        if (!f->Covers(cp)) problem(where + ": U+" + [](char32_t c) {
          char hex[16];
          std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(c));
          return std::string(hex);
        }(cp) + " is not in the font");
      float size = L.value("size", box.h * 0.7f);
      Bitmap g = f->Rasterize(text, size);
      // Centred in the box: text 30 wide in a box of 48 starts 9 in. Wider text gets a negative
      // offset, and the bounds test below crops it at the sprite's edge.
      int ox = static_cast<int>(std::lround(box.x + (box.w - g.width) * 0.5f));
      int oy = static_cast<int>(std::lround(box.y + (box.h - g.height) * 0.5f));
      for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
          int tx = ox + x, ty = oy + y;
          if (tx < 0 || ty < 0 || tx >= w || ty >= h) continue;
          // Only the alpha of the rasterised text is used, as coverage; the colour comes from the
          // layer.
          float cov = g.at(x, y)[3] / 255.0f;
          Over(bitmap.at(tx, ty), colourAt(static_cast<float>(ty)), cov);
        }
      continue;
    }

    // Fill and opacity act on a picture, but gradient and outline do not.
    if (shape == "picture") {
      Bitmap pic;
      std::string file = L.value("name", "");
      if (!LoadPicture(file, pictureDirs, pic)) {
        problem(where + ": no picture \"" + file + "\"");
        continue;
      }
      // Fitted into the box with its aspect, sampled bilinearly.
      float k = std::min(box.w / pic.width, box.h / pic.height);
      // The smaller scale was taken, so the picture fits both ways: 200 × 100 in a box of 50 × 50
      // gets k 0.25, is drawn 50 × 25 and starts 12.5 down.
      float pw = pic.width * k, ph = pic.height * k;
      float ox = box.x + (box.w - pw) * 0.5f, oy = box.y + (box.h - ph) * 0.5f;
      for (int y = std::max(0, static_cast<int>(oy)); y < std::min(h, static_cast<int>(std::ceil(oy + ph))); ++y)
        for (int x = std::max(0, static_cast<int>(ox)); x < std::min(w, static_cast<int>(std::ceil(ox + pw))); ++x) {
          // Maps the pixel's centre back into the picture; the halves are there because samples
          // sit at pixel centres. With k 0.25 and ox 0, column 0 reads at 1.5, halfway between
          // columns 1 and 2.
          float sx = (x + 0.5f - ox) / k - 0.5f, sy = (y + 0.5f - oy) / k - 0.5f;
          int x0 = std::clamp(static_cast<int>(std::floor(sx)), 0, pic.width - 1), y0 = std::clamp(static_cast<int>(std::floor(sy)), 0, pic.height - 1);
          int x1 = std::min(x0 + 1, pic.width - 1), y1 = std::min(y0 + 1, pic.height - 1);
          // At the border sx can fall below 0 while x0 is held at 0; the clamp then repeats the
          // edge pixel instead of extrapolating.
          float fx = engine::Clamp(sx - x0, 0.0f, 1.0f), fy = engine::Clamp(sy - y0, 0.0f, 1.0f);
          float c[4];
          for (int i = 0; i < 4; ++i) {
            float top = pic.at(x0, y0)[i] * (1 - fx) + pic.at(x1, y0)[i] * fx;
            float bottom = pic.at(x0, y1)[i] * (1 - fx) + pic.at(x1, y1)[i] * fx;
            c[i] = (top * (1 - fy) + bottom * fy) / 255.0f;
          }
          // The layer's fill tints the picture (white keeps its colours).
          Over(bitmap.at(x, y), {c[0] * fill.r, c[1] * fill.g, c[2] * fill.b, fill.a}, c[3]);
        }
      continue;
    }

    // From here a shape is just a function from a point in sprite pixels to a distance, 0 or less
    // inside. A new shape only needs to set it; the loop at the end does the rest.
    std::function<float(float, float)> sd;
    float cx = box.x + box.w * 0.5f, cy = box.y + box.h * 0.5f, hx = box.w * 0.5f, hy = box.h * 0.5f;
    if (shape == "rect") {
      sd = [=](float x, float y) { return SdBox(x, y, cx, cy, hx, hy, 0); };
    } else if (shape == "roundrect") {
      // The limit keeps SdBox within its precondition. A box of 64 × 64 has half sizes of 32, so
      // its radius defaults to 16 and stops at 32.
      float r = std::min(L.value("radius", std::min(hx, hy) * 0.5f), std::min(hx, hy));
      sd = [=](float x, float y) { return SdBox(x, y, cx, cy, hx, hy, r); };
    } else if (shape == "circle") {
      sd = [=](float x, float y) { return SdEllipse(x, y, cx, cy, hx, hy); };
    } else if (shape == "ring") {
      float t = L.value("thickness", std::min(hx, hy) * 0.2f);
      sd = [=](float x, float y) {
        float d = SdEllipse(x, y, cx, cy, hx, hy);
        // Folds the distance around the middle of the band, so the ring lies inside the ellipse's
        // edge. With t 6, d of 0 and -6 both give 0, the two rims, and d of -3 gives -3, the
        // middle.
        return std::fabs(d + t * 0.5f) - t * 0.5f;
      };
    } else if (shape == "polygon" || shape == "star") {
      std::vector<P2> pts;
      if (shape == "polygon") {
        const json p = L.value("points", json::array());
        // Malformed points are dropped one by one, and only a list left with fewer than three is
        // reported.
        for (const json& q : p)
          if (q.is_array() && q.size() == 2 && q[0].is_number() && q[1].is_number()) pts.push_back({q[0].get<float>(), q[1].get<float>()});
        if (pts.size() < 3) problem(where + ": a polygon needs 3 or more [x, y] points");
      } else {
        // For a star "points" is the number of tips, not a list as for a polygon.
        int tips = std::clamp(L.value("points", 5), 3, 32);
        float inner = L.value("innerRatio", 0.45f);
        float rot = L.value("rotation", 0.0f) * engine::kDegToRad;
        for (int i = 0; i < tips * 2; ++i) {
          // Starts straight up, as y grows downwards, and alternates outer and inner corners. Five
          // tips make ten corners, 36 degrees apart.
          float a = rot - engine::kPi / 2 + i * engine::kPi / tips;
          float r = (i % 2 == 0) ? 1.0f : inner;
          pts.push_back({cx + std::cos(a) * hx * r, cy + std::sin(a) * hy * r});
        }
      }
      sd = [pts](float x, float y) { return SdPolygon(x, y, pts); };
    } else if (shape == "line") {
      // An end that is absent or malformed quietly takes the default, so a bare line runs across
      // the box from top left to bottom right.
      auto pt = [&](const char* key, P2 d) {
        const json v = L.value(key, json());
        if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) return P2{v[0].get<float>(), v[1].get<float>()};
        return d;
      };
      P2 a = pt("from", {box.x, box.y}), b = pt("to", {box.x + box.w, box.y + box.h});
      float half = L.value("width", 4.0f) * 0.5f;
      // Taking the half width off the distance gives round ends, which reach that far beyond the
      // two points.
      sd = [=](float x, float y) { return SdSegment(x, y, a, b) - half; };
    } else {
      problem(where + ": unknown shape \"" + shape + "\"");
      continue;
    }

    // Coverage from 4×4 samples per pixel; outline where the distance is within its width.
    const int n = 4;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        int inFill = 0, inOutline = 0;
        // Skip pixels far outside quickly.
        float centre = sd(x + 0.5f, y + 0.5f);
        // No sample lies more than about 0.53 pixels from the centre, so a centre over 1.5 outside
        // cannot have one inside. Widening the sample pattern would need this margin checked
        // again.
        if (centre > 1.5f) continue;
        for (int sy = 0; sy < n; ++sy)
          for (int sx = 0; sx < n; ++sx) {
            float d = sd(x + (sx + 0.5f) / n, y + (sy + 0.5f) / n);
            if (d > 0) continue;
            // The outline is cut from the inside of the shape, so it does not make the sprite
            // bigger: width 4 takes distances between -4 and 0.
            if (hasOutline && outlineWidth > 0 && d > -outlineWidth)
              ++inOutline;
            else
              ++inFill;
          }
        // Coverage is the share of the 16 samples: 12 in the fill give 0.75. The outline is
        // blended after the fill, over it.
        if (inFill) Over(bitmap.at(x, y), colourAt(y + 0.5f), static_cast<float>(inFill) / (n * n));
        if (inOutline) Over(bitmap.at(x, y), outline, static_cast<float>(inOutline) / (n * n));
      }
  }
  // Runs after the last layer, when it is settled which pixels stay transparent.
  BleedEdges(bitmap);
  return bitmap;
}

// A sprite that finds no room is not entered, so Find does not know it, or still gives an earlier
// sprite of that name. Otherwise a repeated name takes over the entry.
void SpriteSet::Add(const std::string& name, Sprite meta, const Bitmap& bitmap, Atlas& atlas) {
  meta.region = atlas.Add(bitmap);
  if (!meta.region.valid()) {
    problems_.push_back("sprite \"" + name + "\": the texture atlas is full");
    return;
  }
  sprites_[name] = meta;
}

void SpriteSet::AddAll(const json& sprites, Atlas& atlas, Font* font, Font* boldFont, PaintedSet& painted) {
  for (auto it = sprites.begin(); it != sprites.end(); ++it) {
    if (!it.value().is_object()) {
      problems_.push_back("sprite \"" + it.key() + "\": a recipe is an object");
      continue;
    }
    PaintedSprite p;
    p.name = it.key();
    p.bitmap = PaintSprite(it.key(), it.value(), font, boldFont, problems_, p.meta, pictureDirs_);
    // Add works on its own copy of the meta, so the one kept in `painted` has no atlas region. It
    // must come before the move, which empties p.
    Add(p.name, p.meta, p.bitmap, atlas);
    painted.sprites.push_back(std::move(p));
  }
}

namespace {

// On failure `exists` is false and whatever was read is dropped.
std::string ReadText(const std::filesystem::path& file, bool& exists) {
  std::string text;
  exists = engine::ReadWholeFile(file, text);
  return exists ? text : std::string();
}

}  // namespace

// The text font's printable ASCII: every start lays out text with them.
static void BakeGlyphs(Font& font, PaintedSet& painted) {
  // Codes 32 to 126, 95 glyphs.
  for (char32_t c = 32; c < 127; ++c) painted.glyphs.push_back(font.Bake(c));
}

uint64_t SpriteSet::Key(const std::filesystem::path& recipes) {
  bool exists = false;
  std::string text = ReadText(recipes, exists);
#ifdef FIRETOWN_PAGE_ATLAS
  // The browser page ships the baked atlas but not the build's rasterised pictures, so its
  // key covers the content's own pictures only; the build bakes again when the others change.
  std::vector<std::filesystem::path> pictureDirs{recipes.parent_path() / "pictures"};
#else
  std::vector<std::filesystem::path> pictureDirs = PictureDirs(recipes.parent_path());
#endif
  // The prefix keeps an empty recipe file apart from an absent one. The built-in recipes are
  // hashed too, so editing them makes older caches stale.
  return SpriteCacheKey({kBuiltIn, exists ? "file:" + text : "no file"}, pictureDirs,
                        {DefaultFontPath(false), DefaultFontPath(true)});
}

void SpriteSet::Paint(const std::filesystem::path& recipes, Atlas& atlas, Font* font, Font* boldFont, PaintedSet& painted) {
  bool exists = false;
  std::string text = ReadText(recipes, exists);
  AddAll(json::parse(kBuiltIn), atlas, font, boldFont, painted);
  if (exists) {
    // Covers painting as well as parsing, since value() throws when a field has the wrong type.
    // Sprites added before the throw stay; those after it in the file are not painted.
    try {
      json file = json::parse(text);
      if (file.is_object() && file.contains("sprites") && file["sprites"].is_object())
        AddAll(file["sprites"], atlas, font, boldFont, painted);
      else
        problems_.push_back(recipes.string() + ": expected {\"sprites\": {NAME: RECIPE, ...}}");
    } catch (const json::exception& e) {
      problems_.push_back(recipes.string() + ": " + e.what());
    }
  }
  // Copied last, so that parse errors and a full atlas are included; a later start from the cache
  // then logs them again.
  painted.problems = problems_;
}

// The key reads every picture: worked out once per load.
void SpriteSet::Load(const std::filesystem::path& recipes, Atlas& atlas, Font* font, Font* boldFont) {
  const uint64_t key = Key(recipes);
  Load(recipes, atlas, font, boldFont, SpriteCachePlaces(key), key);
}

// For callers with their own cache places. They are tried in order, and the last one is where a
// newly painted set is written.
void SpriteSet::Load(const std::filesystem::path& recipes, Atlas& atlas, Font* font, Font* boldFont,
                     const std::vector<std::filesystem::path>& places) {
  Load(recipes, atlas, font, boldFont, places, Key(recipes));
}

void SpriteSet::Load(const std::filesystem::path& recipes, Atlas& atlas, Font* font, Font* boldFont,
                     const std::vector<std::filesystem::path>& places, uint64_t key) {
  pictureDirs_ = PictureDirs(recipes.parent_path());
  for (const auto& place : places) {
    PaintedSet cached;
    CacheRead read = ReadSpriteCache(place, key, cached);
    if (read == CacheRead::ok) {
      // Set before the sprites are added, because Add may append to it.
      problems_ = cached.problems;
      for (const PaintedSprite& p : cached.sprites) Add(p.name, p.meta, p.bitmap, atlas);
      // Only the text font has baked glyphs; the bold one gets none from the cache.
      if (font)
        for (const BakedGlyph& g : cached.glyphs) font->Adopt(g);
      for (const auto& p : problems_) engine::Log::Warning(p);
      return;
    }
    // Stale is what a designer's edit or another content folder looks like: worth a line,
    // not a warning. Damaged is not.
    if (read == CacheRead::stale)
      engine::Log::Info("sprite atlas " + place.string() + " was baked from other recipes, pictures or painter");
    else if (read == CacheRead::damaged)
      engine::Log::Warning("sprite atlas " + place.string() + " is damaged");
  }
  engine::Log::Info("no sprite atlas for these recipes: painting the sprites again");
  PaintedSet painted;
  Paint(recipes, atlas, font, boldFont, painted);
  if (font) BakeGlyphs(*font, painted);
  for (const auto& p : problems_) engine::Log::Warning(p);
  // Hands over the new glyphs just as the cached path does.
  if (font)
    for (const BakedGlyph& g : painted.glyphs) font->Adopt(g);
#ifndef __EMSCRIPTEN__
  // The result is ignored: a failed write only means painting again at the next start.
  if (!places.empty()) WriteSpriteCache(places.back(), key, painted);
#endif
}

bool SpriteSet::Bake(const std::filesystem::path& recipes, const std::filesystem::path& out, std::string& error) {
  // Fonts and Paint need an atlas to work with, but nothing of it is saved: the file is written
  // from `painted` alone.
  Atlas atlas(2048);
  Font font, bold;
  if (!font.Load(DefaultFontPath(false), atlas)) {
    error = "cannot load the font " + DefaultFontPath(false).string() + " (install fonts-dejavu-core)";
    return false;
  }
  // Without a bold face the plain one stands in for it.
  if (!bold.Load(DefaultFontPath(true), atlas)) bold.Load(DefaultFontPath(false), atlas);
  SpriteSet set;
  // Load does this in the game; Bake calls Paint directly, so it has to set the folders itself.
  set.pictureDirs_ = PictureDirs(recipes.parent_path());
  PaintedSet painted;
  set.Paint(recipes, atlas, &font, &bold, painted);
  BakeGlyphs(font, painted);
  if (!WriteSpriteCache(out, Key(recipes), painted)) {
    error = "cannot write " + out.string();
    return false;
  }
  // Recipe problems do not fail the bake: they are stored in the file and logged here.
  for (const auto& p : painted.problems) engine::Log::Warning(p);
  return true;
}

// Null for an unknown name, which callers must handle. Names already reported are kept in warned_,
// so a sprite asked for every frame is logged once.
const Sprite* SpriteSet::Find(std::string_view name) {
  auto it = sprites_.find(name);
  if (it != sprites_.end()) return &it->second;
  if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
    warned_.emplace_back(name);
    engine::Log::Warning("no sprite recipe \"" + std::string(name) + "\"; drawn as a plain rectangle");
  }
  return nullptr;
}

}  // namespace app::render
