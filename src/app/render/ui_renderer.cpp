/*
 * Paints the frame's texts, images, effects and ads as textured quads and triangles into a Batch,
 * back to front, in screen pixels with y pointing up. World-space texts and images come first,
 * then the enabled canvases, then the ads over everything. The walk down a canvas hands the clip
 * rectangle and the accumulated alpha from parent to child, and paints a parent before its
 * children. Shapes pass through an Emitter, which turns their corners, cuts them to the clip
 * rectangle and gives them to the batch. Coin bursts and tap effects are painted once a frame,
 * inside the canvas walk or after it; frameHeight_ and effectsDrawn_ carry that state, so Draw
 * sets both before the walk starts.
 */
#include "app/render/ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ads/ad_network.h"
#include "engine/camera.h"
#include "engine/object.h"
#include "engine/render_model.h"
#include "engine/ui.h"
#include "engine/ui_layout.h"
#include "engine/world.h"

namespace app::render {
namespace {

using engine::Color;
using engine::Rect;
using engine::Vec2;

// Points of an element are laid out unrotated, then turned about each rotated ancestor's
// centre, innermost first, as the engine's transforms would.
struct Rotator {
  // One rotation about a fixed screen point; c and s are the cosine and sine of the angle, worked
  // out once so that turning a vertex takes no trigonometry.
  struct Turn {
    Vec2 centre;
    float c, s;
  };
  // Applied from front to back; an empty list leaves points where they are.
  std::vector<Turn> turns;
  // The order matters: a child's turn is made in its parent's unrotated layout, and the parent's
  // turn then carries the result along. With c = 0 and s = 1 (90 degrees), a point 10 right of the
  // centre lands 10 above it.
  Vec2 Apply(Vec2 p) const {
    for (const auto& t : turns) {
      Vec2 d = p - t.centre;
      p = {t.centre.x + d.x * t.c - d.y * t.s, t.centre.y + d.x * t.s + d.y * t.c};
    }
    return p;
  }
};

// Collects the turns from the object up to, but not including, the nearest object with a Canvas.
// Just the z angle is used, as the elements lie flat on the screen.
Rotator RotatorFor(const engine::Object& object) {
  Rotator r;
  for (const engine::Object* o = &object; o != nullptr; o = o->parent()) {
    if (o->GetComponent<engine::Canvas>()) break;
    const engine::Quat& q = o->localRotation();
    // An exact identity is the common case and skips the Euler conversion.
    if (q.x == 0 && q.y == 0 && q.z == 0) continue;
    float z = q.ToEuler().z;
    // Angles within a thousandth of a degree of 0 or 360 count as no turn, so rounding noise does
    // not add work for each vertex.
    if (std::fabs(z) < 1e-3f || std::fabs(z - 360) < 1e-3f) continue;
    float a = z * engine::kDegToRad;
    // The centre comes from the unrotated layout, which is what Apply expects, since the
    // ancestors' turns follow later in the list.
    r.turns.push_back({engine::UiScreenRect(*o).center(), std::cos(a), std::sin(a)});
  }
  return r;
}

// Vertices lie at z = 0; mode travels with the vertex, 0 unless the caller says otherwise, 1 for
// glyphs and 2 for the image of a disabled button.
Vertex V(Vec2 p, float u, float v, Rgba8 c, float mode = 0) { return {p.x, p.y, 0, u, v, c, mode}; }

}  // namespace

// Masks clip on the CPU: a quad or triangle that crosses the clip rectangle is cut to it
// (texture coordinates and all), so scroll views clip without breaking the batch.
struct Emitter {
  // The batch and the rotator are held by reference and the clip by pointer, so all three must
  // outlive the emitter.
  Batch& batch;
  const Rotator& rot;
  float defaultMode = 0;
  const Rect* clip = nullptr;  // screen pixels; nullptr = no mask above

  void Quad(Vec2 p0, Vec2 p1, float u0, float v0, float u1, float v1, Rgba8 c, float mode = -1) {
    // A negative mode means "not given"; glyphs pass 1 and so ignore defaultMode.
    if (mode < 0) mode = defaultMode;
    // p0 lower-left, p1 upper-right; v0 is the bottom's texture row.
    Vertex q[4] = {V(rot.Apply({p0.x, p0.y}), u0, v0, c, mode), V(rot.Apply({p1.x, p0.y}), u1, v0, c, mode),
                   V(rot.Apply({p1.x, p1.y}), u1, v1, c, mode), V(rot.Apply({p0.x, p1.y}), u0, v1, c, mode)};
    // Corners go round counter-clockwise from the lower left. They are turned before the cut,
    // because the clip rectangle is upright on the screen while the shape may not be.
    Polygon(q, 4);
  }
  void Tri(Vec2 a, Vec2 b, Vec2 c, Vec2 ua, Vec2 ub, Vec2 uc, Rgba8 col) {
    Vertex t[3] = {V(rot.Apply(a), ua.x, ua.y, col, defaultMode), V(rot.Apply(b), ub.x, ub.y, col, defaultMode),
                   V(rot.Apply(c), uc.x, uc.y, col, defaultMode)};
    Polygon(t, 3);
  }

 private:
  // True when no vertex lies beyond an edge; touching an edge counts as inside. Both shapes are
  // convex, so corners inside mean the whole shape is inside.
  bool Inside(const Vertex* p, int n) const {
    for (int i = 0; i < n; ++i)
      if (p[i].x < clip->x || p[i].x > clip->xMax() || p[i].y < clip->y || p[i].y > clip->yMax()) return false;
    return true;
  }
  // The usual shape lies wholly inside or has no mask and goes out as it is, without the vectors
  // the cutting path allocates.
  void Polygon(const Vertex* p, int n) {
    if (clip == nullptr || Inside(p, n)) {
      if (n == 4)
        batch.Quad(p[0], p[1], p[2], p[3]);
      else
        batch.Triangle(p[0], p[1], p[2]);
      return;
    }
    // Sutherland-Hodgman against the four edges of the clip rectangle.
    std::vector<Vertex> poly(p, p + n), next;
    // Keeps the part of the polygon on one side of an edge: a vertex inside is copied, and a side
    // whose ends differ adds the crossing point. The result feeds the next cut through the swap.
    // An empty polygon stays empty, as the loop then does not run.
    auto cut = [&](auto inside, auto t) {
      next.clear();
      for (size_t i = 0; i < poly.size(); ++i) {
        const Vertex& a = poly[i];
        const Vertex& b = poly[(i + 1) % poly.size()];
        bool ia = inside(a), ib = inside(b);
        if (ia) next.push_back(a);
        if (ia != ib) {
          // k is how far along the side the edge is met. A side from x = 0 to x = 10 cut at 4
          // gives k = 0.4, so a u going from 0 to 1 becomes 0.4 there. The ends lie on different
          // sides, so the divisor is not zero.
          float k = t(a, b);
          // Colour and mode are copied from one end without blending, which is right because the
          // vertices of a shape share them.
          Vertex m = a;
          m.x = a.x + (b.x - a.x) * k, m.y = a.y + (b.y - a.y) * k;
          m.u = a.u + (b.u - a.u) * k, m.v = a.v + (b.v - a.v) * k;
          next.push_back(m);
        }
      }
      poly.swap(next);
    };
    const Rect& r = *clip;
    cut([&](const Vertex& v) { return v.x >= r.x; }, [&](const Vertex& a, const Vertex& b) { return (r.x - a.x) / (b.x - a.x); });
    cut([&](const Vertex& v) { return v.x <= r.xMax(); },
        [&](const Vertex& a, const Vertex& b) { return (r.xMax() - a.x) / (b.x - a.x); });
    cut([&](const Vertex& v) { return v.y >= r.y; }, [&](const Vertex& a, const Vertex& b) { return (r.y - a.y) / (b.y - a.y); });
    cut([&](const Vertex& v) { return v.y <= r.yMax(); },
        [&](const Vertex& a, const Vertex& b) { return (r.yMax() - a.y) / (b.y - a.y); });
    // Cutting a convex shape leaves it convex, so a fan from its first vertex fills it; fewer than
    // three vertices, a shape wholly clipped away, emit nothing.
    for (size_t i = 1; i + 1 < poly.size(); ++i) batch.Triangle(poly[0], poly[i], poly[i + 1]);
  }
};

namespace {

// Texture coordinates of a sprite region: bottom row is v1 (atlas rows run from the top).
struct Uv {
  float u0, v0, u1, v1;  // v0 bottom, v1 top
  // Maps fractions of the sprite, from its lower left corner, to atlas coordinates; it works
  // unchanged though v falls as ty rises.
  Vec2 At(float tx, float ty) const { return {u0 + (u1 - u0) * tx, v0 + (v1 - v0) * ty}; }
};

// The region's v0 and v1 change places here, so the code after it can pair the lower screen edge
// with Uv::v0.
Uv UvOf(const AtlasRegion& r) { return {r.u0, r.v1, r.u1, r.v0}; }

// The point where the ray from the centre at `angle` (radians, 0 = right, counter-clockwise)
// leaves the rectangle, as fractions of it.
Vec2 EdgePoint(float angle) {
  float dx = std::cos(angle), dy = std::sin(angle);
  // Stretches the direction until its longer component reaches half the side. At 45 degrees both
  // are 0.707, so t is 0.707 and the point is (1, 1); at 0 degrees it is (1, 0.5). The larger
  // component is at least 0.707, so the division holds for any angle.
  float t = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
  return {0.5f + dx * t, 0.5f + dy * t};
}

// Draws the filled share as a fan of triangles from the centre to the rectangle's edge. With
// amount 0.25, origin 2 and clockwise, the sweep runs from 90 degrees down to 0 in 12 steps and
// covers the upper right quarter.
void RadialFill(Emitter& e, const Rect& r, const Uv& uv, Rgba8 c, float amount, int origin, bool clockwise) {
  if (amount <= 0) return;
  amount = std::min(amount, 1.0f);
  // Origins: 0 bottom, 1 right, 2 top, 3 left.
  const float starts[4] = {-engine::kPi / 2, 0, engine::kPi / 2, engine::kPi};
  // An origin outside 0 to 3 takes the nearest of the four.
  float start = starts[std::clamp(origin, 0, 3)];
  float sweep = amount * 2 * engine::kPi * (clockwise ? -1.0f : 1.0f);
  // 48 steps to a full turn, and at least 4 for a sliver.
  int steps = std::max(4, static_cast<int>(std::ceil(amount * 48)));
  Vec2 centre{0.5f, 0.5f};
  auto P = [&](Vec2 f) { return Vec2{r.x + f.x * r.width, r.y + f.y * r.height}; };
  // Corner angles must be hit exactly so the rectangle's corners stay square. At most 49
  // steps and the four corners (a sweep is under a full turn): kept on the stack, as this
  // runs for every radial fill of every drawn frame.
  float angles[64];
  size_t count = 0;
  for (int i = 0; i <= steps; ++i) angles[count++] = start + sweep * static_cast<float>(i) / steps;
  for (int k = 0; k < 4; ++k) {
    float corner = engine::kPi / 4 + k * engine::kPi / 2;
    // The sweep may run below zero or past a full turn (from -450 to 540 degrees over all
    // origins), so each corner is tried at whole-turn offsets. The strict comparisons leave out
    // the ends, which the steps above already hold.
    for (int wrap = -2; wrap <= 2; ++wrap) {
      float a = corner + wrap * 2 * engine::kPi;
      if (count < std::size(angles) &&
          ((sweep < 0 && a < start && a > start + sweep) || (sweep > 0 && a > start && a < start + sweep)))
        angles[count++] = a;
    }
  }
  // The corners were added at the end; sorting in the direction of the sweep makes neighbours in
  // the array neighbours on the edge, as the fan needs.
  if (sweep < 0)
    std::sort(angles, angles + count, std::greater<float>());
  else
    std::sort(angles, angles + count);
  for (size_t i = 0; i + 1 < count; ++i) {
    Vec2 a = EdgePoint(angles[i]), b = EdgePoint(angles[i + 1]);
    e.Tri(P(centre), P(a), P(b), uv.At(0.5f, 0.5f), uv.At(a.x, a.y), uv.At(b.x, b.y), c);
  }
}

// Nine-slice drawing: corners keep their proportions, edges stretch along one axis and the middle
// along both. The sprite's width and height must not be zero, as the borders are turned into
// texture fractions by them.
void SlicedQuad(Emitter& e, const Rect& r, const Sprite& s, Rgba8 c, float scale) {
  // Borders in screen pixels, shrunk together when the rectangle is smaller than them.
  float l = s.border[0] * scale, t = s.border[1] * scale, rt = s.border[2] * scale, b = s.border[3] * scale;
  float kx = (l + rt) > r.width ? r.width / (l + rt) : 1, ky = (t + b) > r.height ? r.height / (t + b) : 1;
  // One factor for all four borders keeps the corners in shape. Left and right borders of 20 in a
  // rectangle 30 wide give 0.75, so each shrinks to 15 and the middle column vanishes.
  float k = std::min(kx, ky);
  l *= k, t *= k, rt *= k, b *= k;
  float xs[4] = {r.x, r.x + l, r.xMax() - rt, r.xMax()};
  float ys[4] = {r.y, r.y + b, r.yMax() - t, r.yMax()};
  const AtlasRegion& g = s.region;
  // Texture cuts use the unshrunk borders, so a shrunk corner still shows its whole picture. A
  // left border of 25 in a sprite 100 wide cuts a quarter of the way from u0 to u1.
  float us[4] = {g.u0, g.u0 + (g.u1 - g.u0) * s.border[0] / s.width, g.u1 - (g.u1 - g.u0) * s.border[2] / s.width, g.u1};
  // Atlas v grows downwards: the bottom of the sprite is v1.
  float vs[4] = {g.v1, g.v1 - (g.v1 - g.v0) * s.border[3] / s.height, g.v0 + (g.v1 - g.v0) * s.border[1] / s.height, g.v0};
  for (int iy = 0; iy < 3; ++iy)
    for (int ix = 0; ix < 3; ++ix) {
      // Columns and rows without size are left out: a border of zero, or a middle squeezed away.
      if (xs[ix + 1] - xs[ix] <= 0 || ys[iy + 1] - ys[iy] <= 0) continue;
      e.Quad({xs[ix], ys[iy]}, {xs[ix + 1], ys[iy + 1]}, us[ix], vs[iy], us[ix + 1], vs[iy + 1], c);
    }
}

// An image drawn everywhere except inside its mask (the overlay with a hole of the guide):
// the not-equal stencil comparison, or the cut-out image component that asks for it.
bool IsCutout(const engine::Image& image) { return image.stencilComparison == 6 || image.TypeName() == "CutoutMashUI"; }

// The mask of a cut-out is its parent's image: the shape of the hole, not drawn itself.
bool IsMaskOfCutout(const engine::Object& object) {
  // Looks at direct children alone, matching DrawObject, which takes the hole from the direct
  // parent. A cut-out that is inactive or disabled does not count, and the parent's image is then
  // drawn as usual.
  for (int i = 0; i < object.ChildCount(); ++i) {
    const engine::Object* c = object.Child(i);
    const auto* img = c->GetComponent<engine::Image>();
    if (c->activeSelf() && img && img->enabled() && IsCutout(*img)) return true;
  }
  return false;
}

// Scales the colour by k and leaves alpha to its own factor, so darkening does not make an image
// see-through.
Color Mul(Color a, float k, float alpha = 1) { return {a.r * k, a.g * k, a.b * k, a.a * alpha}; }

Color Greyed(Color c) {
  float grey = c.r * 0.3f + c.g * 0.59f + c.b * 0.11f;
  // One part own colour to four parts grey, then dimmed by a fifth. Pure red has a grey of 0.3 and
  // becomes 0.352 red with 0.192 green and blue.
  auto mix = [&](float v) { return (v * 0.2f + grey * 0.8f) * 0.8f; };
  return {mix(c.r), mix(c.g), mix(c.b), c.a * 0.9f};
}

}  // namespace

void UiRenderer::Draw(engine::World& world, Batch& batch, int width, int height) {
  (void)width, (void)height;
  // Starts again each frame; the drawing steps below add to it.
  elements_ = 0;
  // The enabled canvases by sorting order, then creation order; the list is kept, so a frame
  // allocates nothing for it.
  thread_local std::vector<engine::Canvas*> canvases;
  canvases.clear();
  for (engine::Canvas* canvas : world.canvases())
    if (canvas->isActiveAndEnabled()) canvases.push_back(canvas);
  std::sort(canvases.begin(), canvases.end(), [](const engine::Canvas* a, const engine::Canvas* b) {
    // std::sort does not keep equal elements in order, so the creation index settles ties; without
    // it, canvases with the same sorting order could swap places.
    return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->creationIndex() < b->creationIndex();
  });
  DrawWorldSpace(world, batch, height);
  frameHeight_ = height;
  effectsDrawn_ = false;
  for (engine::Canvas* canvas : canvases) DrawTree(*canvas->object(), *canvas, batch, true, nullptr, 1);
  // No enabled EffectsLayer was reached in the walk, so the effects go on top of the canvases.
  if (!effectsDrawn_) DrawEffects(world, batch, height);
  DrawAds(world, batch, width, height);
}

void UiRenderer::DrawAds(engine::World& world, Batch& batch, int width, int height) {
  if (!world.hasAds()) return;
  engine::LocalAdNetwork& ads = world.ads();
  const engine::Screen& screen = world.screen();
  Rotator none;
  // Ads are laid out straight in screen pixels, so the emitter gets an empty rotator and no clip.
  Emitter e{batch, none};
  const Uv white = UvOf(atlas_.white());
  // Plain boxes sample the atlas's white region and take their colour from the vertices, which
  // keeps them in the same batch as the sprites.
  auto box = [&](const Rect& r, Color c) {
    e.Quad({r.x, r.y}, {r.xMax(), r.yMax()}, white.u0, white.v0, white.u1, white.v1, ToRgba8(c));
  };
  auto label = [&](std::string_view text, float size, const Rect& r, Color c) {
    for (const PlacedGlyph& g : font_.LayoutCached(text, size, r, engine::TextAnchor::MiddleCenter, c))
      e.Quad({g.x0, g.y0}, {g.x1, g.y1}, g.u0, g.v0, g.u1, g.v1, ToRgba8(g.color), 1);
  };
  // Sizes are given for a screen 1280 high: on one 2560 high a 26 unit label is 52 pixels.
  const float unit = height / 1280.0f;
  for (const engine::BannerView* banner : ads.banners()) {
    if (!banner->onScreen()) continue;
    const Rect r = engine::LocalAdNetwork::BannerRect(*banner, screen);
    box(r, Color(0.12f, 0.14f, 0.2f, 0.92f));
    label("Advertisement", 26 * unit, r, Color(0.85f, 0.88f, 0.95f));
    ++elements_;
  }
  // The overlay comes after the banners so that it covers them, and it fills the whole screen.
  const engine::AdOverlay& ad = ads.overlay();
  if (!ad.showing) return;
  const Rect all{0, 0, static_cast<float>(width), static_cast<float>(height)};
  box(all, Color(0.08f, 0.09f, 0.13f, 0.97f));
  const bool video = ad.format == engine::AdFormat::RewardedVideo;
  Rect title{0, height * 0.55f, all.width, height * 0.1f};
  label(video ? "Rewarded video" : "Advertisement", 54 * unit, title, Color(1, 1, 1));
  std::string status;
  if (ad.secondsLeft > 0) {
    // Rounded up, so the count shows "1 s" until the time is really over: 4.2 seconds left reads
    // "5 s" and 0.2 reads "1 s".
    status = std::to_string(static_cast<int>(std::ceil(ad.secondsLeft))) + " s";
  } else {
    status = video ? "Reward earned!" : "Thanks for watching";
  }
  Rect line{0, height * 0.44f, all.width, height * 0.08f};
  label(status, 40 * unit, line, ad.secondsLeft > 0 ? Color(0.75f, 0.8f, 0.9f) : Color(1, 0.85f, 0.3f));
  // The close box: bright once it works; for a video closed early the reward is lost.
  const Rect close = engine::LocalAdNetwork::CloseButtonRect(screen);
  box(close, ad.canClose ? Color(0.9f, 0.25f, 0.25f) : Color(0.35f, 0.36f, 0.42f));
  label("X", close.height * 0.6f, close, Color(1, 1, 1, ad.canClose ? 1.0f : 0.5f));
  elements_ += 3;
}

// Draws what stands in the world rather than on a canvas, at its projected screen position. The
// size does not depend on the distance to the camera, so labels stay readable far away.
void UiRenderer::DrawWorldSpace(engine::World& world, Batch& batch, int height) {
  engine::Camera* camera = world.mainCamera();
  if (!camera) return;
  const float unit = height / 1280.0f;  // canvas units to pixels, as a portrait canvas
  const double now = world.time().time;
  // Texts, images and floating texts in creation order (the order they overlap in), merged
  // from the world's lists of the enabled ones.
  const auto texts = world.Enabled<engine::Text>();
  const auto images = world.Enabled<engine::Image>();
  const auto floats = world.Enabled<engine::WorldText>();
  size_t ti = 0, ii = 0, fi = 0;
  // An exhausted list counts as the highest index, so it loses to any list with something left.
  // When all three are exhausted, the pick is null and the loop ends.
  auto indexOf = [](engine::Component* c) { return c ? c->creationIndex() : UINT64_MAX; };
  for (;;) {
    engine::Component* candidates[3] = {ti < texts.size() ? texts[ti] : nullptr, ii < images.size() ? images[ii] : nullptr,
                                        fi < floats.size() ? floats[fi] : nullptr};
    int pick = 0;
    // A three-way merge: the lowest creation index among the three heads is taken and that list
    // alone moves on, so each list must itself be in creation order.
    for (int k = 1; k < 3; ++k)
      if (indexOf(candidates[k]) < indexOf(candidates[pick])) pick = k;
    engine::Component* c = candidates[pick];
    if (c == nullptr) break;
    (pick == 0 ? ti : pick == 1 ? ii : fi)++;
    auto* text = pick == 0 ? static_cast<engine::Text*>(c) : nullptr;
    auto* image = pick == 1 ? static_cast<engine::Image*>(c) : nullptr;
    auto* floating = pick == 2 ? static_cast<engine::WorldText*>(c) : nullptr;
    engine::Object& o = *c->object();
    // Anything under a canvas is left to DrawTree and would otherwise appear twice.
    if (o.isDying() || engine::UiCanvasOf(o) != nullptr) continue;
    // A text with a WorldText beside it rises and fades by that model; drawn once, with it.
    if (floating && o.GetComponent<engine::Text>()) continue;
    if (!floating && text) floating = o.GetComponent<engine::WorldText>();
    if (floating && !floating->enabled()) floating = nullptr;
    engine::Vec3 p = camera->WorldToScreenPoint(o.position());
    // Drops what is nearer than the near plane, behind the camera included, or beyond the far one.
    if (p.z < camera->nearClip || p.z > camera->farClip) continue;
    // Pixels per unit of the object's own size; the absolute value keeps a mirrored object from
    // getting a negative width.
    float k = unit * std::fabs(o.lossyScale().x);
    // The box used when the object has no RectTransform.
    Vec2 size{220, 70};
    if (auto* rt = o.GetComponent<engine::RectTransform>()) size = rt->sizeDelta();
    float fade = 1;
    if (floating && floating->life > 0) {
      // t is the share of the life that has passed, held between 0 and 1. A life of zero or less
      // skips this block, so such a text stands still at full strength.
      const float t = engine::Clamp01(static_cast<float>((now - floating->startTime) / floating->life));
      // Rises fast, then slows: halfway through the life it has climbed three quarters of the way.
      p.y += floating->rise * unit * (1 - (1 - t) * (1 - t));
      // Full strength for the first 60 percent, then a straight fade: t = 0.8 gives 0.5, and at t
      // = 1 nothing is drawn.
      fade = t < 0.6f ? 1 : 1 - (t - 0.6f) / 0.4f;
      if (fade <= 0) continue;
    }
    Rect r{p.x - size.x * k * 0.5f, p.y - size.y * k * 0.5f, size.x * k, size.y * k};
    Rotator none;
    Emitter e{batch, none};
    ++elements_;
    if (image && image->color.a > 0) {
      // An image with no sprite name, or a name not found, is drawn as a rectangle in its own
      // colour.
      const Sprite* sprite = image->sprite.empty() ? nullptr : sprites_.Find(image->sprite);
      Uv uv = sprite ? UvOf(sprite->region) : UvOf(atlas_.white());
      e.Quad({r.x, r.y}, {r.xMax(), r.yMax()}, uv.u0, uv.v0, uv.u1, uv.v1, ToRgba8(image->color));
    }
    const std::string& words = floating && !floating->text.empty() ? floating->text : text ? text->shown() : floating->text;
    if (words.empty()) continue;
    // Where the object has both, size, colour and alignment come from the Text, and the WorldText
    // gives the motion and, if it has any, the words.
    const float fontSize = text ? static_cast<float>(text->fontSize) : floating->fontSize;
    Color colour = text ? text->color : floating->color;
    colour.a *= fade;
    // A dark drop shadow keeps a gold amount readable over sunlit roofs.
    const Rect shadow{r.x + 2 * k, r.y - 3 * k, r.width, r.height};
    const engine::TextAnchor align = text ? text->alignment : engine::TextAnchor::MiddleCenter;
    // The shadow goes first to lie under the words, and its alpha follows theirs so that both fade
    // together.
    for (const PlacedGlyph& g : font_.LayoutCached(words, fontSize * k, shadow, align, {0.2f, 0.12f, 0, 0.7f * colour.a}))
      e.Quad({g.x0, g.y0}, {g.x1, g.y1}, g.u0, g.v0, g.u1, g.v1, ToRgba8(g.color), 1);
    for (const PlacedGlyph& g : font_.LayoutCached(words, fontSize * k, r, align, colour))
      e.Quad({g.x0, g.y0}, {g.x1, g.y1}, g.u0, g.v0, g.u1, g.v1, ToRgba8(g.color), 1);
  }
}

// root is true for the canvas's own object, which would otherwise be refused by the nested canvas
// test below.
void UiRenderer::DrawTree(engine::Object& object, const engine::Canvas& canvas, Batch& batch, bool root,
                          const Rect* clip, float alpha) {
  if (!object.activeSelf() || object.isDying()) return;
  // A nested canvas draws in its own turn.
  if (!root && object.GetComponent<engine::Canvas>()) return;
  if (auto* group = object.GetComponent<engine::CanvasGroup>(); group && group->enabled()) {
    // Group alphas multiply down the tree: 0.5 inside 0.5 gives 0.25. A group that is all but
    // invisible ends the walk here for its whole subtree.
    alpha *= engine::Clamp01(group->alpha);
    if (alpha <= 0.004f) return;
  }
  DrawObject(object, canvas, batch, clip, alpha);
  // The first enabled EffectsLayer met paints the effects between its own content and its
  // children, so what comes later in the walk covers them. The flag makes further layers do
  // nothing.
  if (!effectsDrawn_ && object.world() != nullptr)
    if (auto* layer = object.GetComponent<engine::EffectsLayer>(); layer && layer->enabled()) {
      DrawEffects(*object.world(), batch, frameHeight_);
      effectsDrawn_ = true;
    }
  // A mask clips everything under it (itself too is drawn whole: it is the window).
  Rect inner;
  if (auto* mask = object.GetComponent<engine::RectMask>(); mask && mask->enabled()) {
    Rect own = engine::UiScreenRect(object);
    // Nested masks narrow each other. The new clip points at a local of this call, which lives as
    // long as the recursion into the children below; the object itself was drawn with the outer
    // clip.
    inner = clip ? engine::Intersect(*clip, own) : own;
    if (inner.width <= 0 || inner.height <= 0) return;
    clip = &inner;
  }
  for (int i = 0; i < object.ChildCount(); ++i) {
    engine::Object& child = *object.Child(i);
    // Rows scrolled wholly out of the window are skipped, not cut to nothing.
    if (clip && child.activeSelf()) {
      Rect r = engine::UiScreenRect(child);
      bool outside = r.xMax() < clip->x || r.x > clip->xMax() || r.yMax() < clip->y || r.y > clip->yMax();
      // A child with children of its own is still visited, since they may reach back into the
      // window from outside their parent's rectangle.
      if (outside && child.ChildCount() == 0) continue;
    }
    DrawTree(child, canvas, batch, false, clip, alpha);
  }
}

// Paints one object's parts from back to front: pulse, image, slider, text. Each part works from
// the same unrotated rectangle and shares one emitter, so they turn and clip together.
void UiRenderer::DrawObject(engine::Object& object, const engine::Canvas& canvas, Batch& batch, const Rect* clip,
                            float alpha) {
  auto* image = object.GetComponent<engine::Image>();
  auto* text = object.GetComponent<engine::Text>();
  auto* slider = object.GetComponent<engine::Slider>();
  bool drawImage = image && image->enabled() && !IsMaskOfCutout(object);
  bool drawText = text && text->enabled() && !text->shown().empty();
  auto* pulse = object.GetComponent<engine::UiPulse>();
  if (pulse && !pulse->enabled()) pulse = nullptr;
  // Leaves before the layout and the walk up the parents, which plain grouping objects do not
  // need.
  if (!drawImage && !drawText && !slider && !pulse) return;

  const float scale = canvas.ScaleFactor();
  Rect rect = engine::UiScreenRect(object);
  // Just a rectangle empty both ways is dropped; one flat in a single direction goes on.
  if (rect.width <= 0 && rect.height <= 0) return;
  Rotator rot = RotatorFor(object);
  Emitter e{batch, rot};
  e.clip = clip;

  auto* button = object.GetComponent<engine::Button>();
  // A ready button glows behind itself; a greyed one waits quietly.
  if (pulse && !(button && !button->interactable) && object.world())
    DrawPulse(*pulse, rect, e, object.world()->time().time, alpha);
  if (drawImage) {
    Color c = image->color;
    c.a *= alpha;
    Rect r = rect;
    if (button && !button->interactable) {
      c = Greyed(c);
      e.defaultMode = 2;
    } else if (button && button->pressed()) {
      c = Mul(c, 0.8f);
      // Pressed buttons sink a little.
      float k = 0.04f;
      // Takes 4 percent off each side, so 100 by 50 becomes 92 by 46 about the same centre. Text
      // on the same object uses rect and stays put.
      r = {r.x + r.width * k, r.y + r.height * k, r.width * (1 - 2 * k), r.height * (1 - 2 * k)};
    }
    const Sprite* sprite = image->sprite.empty() ? nullptr : sprites_.Find(image->sprite);
    if (c.a > 0) {
      ++elements_;
      Rgba8 col = ToRgba8(c);
      // Fits the sprite inside the rectangle and centres it. A 200 by 100 sprite in 300 by 100 is
      // drawn 200 wide, 50 in from the left; in 100 by 100 it is 50 high, 25 up from the bottom.
      if (sprite && image->preserveAspect && sprite->height > 0 && r.height > 0) {
        float aspect = static_cast<float>(sprite->width) / sprite->height;
        if (r.width / r.height > aspect) {
          float w = r.height * aspect;
          r = {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
        } else {
          float h = r.width / aspect;
          r = {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
        }
      }
      Uv uv = sprite ? UvOf(sprite->region) : UvOf(atlas_.white());
      float amount = engine::Clamp(image->fillAmount, 0.0f, 1.0f);
      // A cut-out with an enabled image on its parent takes the branch with the hole and ignores
      // its fill method; without one it is drawn like any other image.
      const engine::Object* maskObject = IsCutout(*image) ? object.parent() : nullptr;
      const auto* mask = maskObject ? maskObject->GetComponent<engine::Image>() : nullptr;
      if (mask && mask->enabled()) {
        // The rectangle less the hole: up to four bands around it.
        Rect h = engine::UiScreenRect(*maskObject);
        // The hole is held to the image's rectangle. One lying wholly above collapses to its top
        // edge, and the band below then covers the full image.
        float hx0 = std::clamp(h.x, r.x, r.xMax()), hx1 = std::clamp(h.xMax(), r.x, r.xMax());
        float hy0 = std::clamp(h.y, r.y, r.yMax()), hy1 = std::clamp(h.yMax(), r.y, r.yMax());
        // Draws one band with the texture taken from its place in the whole image, so the bands
        // join up as one picture. An image from 0 to 100 with a hole from 40 to 60 both ways gives
        // two bands of 100 by 40 and two of 40 by 20.
        auto piece = [&](float x0, float y0, float x1, float y1) {
          if (x1 <= x0 || y1 <= y0) return;
          Vec2 a = uv.At((x0 - r.x) / r.width, (y0 - r.y) / r.height), b = uv.At((x1 - r.x) / r.width, (y1 - r.y) / r.height);
          e.Quad({x0, y0}, {x1, y1}, a.x, a.y, b.x, b.y, col);
        };
        piece(r.x, r.y, r.xMax(), hy0);            // below
        piece(r.x, hy1, r.xMax(), r.yMax());       // above
        piece(r.x, hy0, hx0, hy1);                 // left
        piece(hx1, hy0, r.xMax(), hy1);            // right
      } else switch (image->fillMethod) {
        case engine::FillMethod::None:
          if (sprite && sprite->sliced())
            SlicedQuad(e, r, *sprite, col, scale);
          else
            e.Quad({r.x, r.y}, {r.xMax(), r.yMax()}, uv.u0, uv.v0, uv.u1, uv.v1, col);
          break;
        // The fill uncovers the picture instead of squeezing it, so the texture is cut by the same
        // share. At 0.25 from the right, a 200 wide image shows its last 50 pixels, from u
        // fraction 0.75 on.
        case engine::FillMethod::Horizontal: {
          if (amount <= 0) break;
          if (image->fillOrigin == 1) {
            float x0 = r.xMax() - r.width * amount;
            e.Quad({x0, r.y}, {r.xMax(), r.yMax()}, uv.At(1 - amount, 0).x, uv.v0, uv.u1, uv.v1, col);
          } else {
            e.Quad({r.x, r.y}, {r.x + r.width * amount, r.yMax()}, uv.u0, uv.v0, uv.At(amount, 0).x, uv.v1, col);
          }
          break;
        }
        case engine::FillMethod::Vertical: {
          if (amount <= 0) break;
          // Origin 1 fills from the top down, any other from the bottom up.
          if (image->fillOrigin == 1) {
            float y0 = r.yMax() - r.height * amount;
            e.Quad({r.x, y0}, {r.xMax(), r.yMax()}, uv.u0, uv.At(0, 1 - amount).y, uv.u1, uv.v1, col);
          } else {
            e.Quad({r.x, r.y}, {r.xMax(), r.y + r.height * amount}, uv.u0, uv.v0, uv.u1, uv.At(0, amount).y, col);
          }
          break;
        }
        case engine::FillMethod::Radial360:
          RadialFill(e, r, uv, col, amount, image->fillOrigin, image->fillClockwise);
          break;
      }
      // The slider's quads go through the same emitter and take their mode from this default.
      e.defaultMode = 0;
    }
  }

  if (slider) {
    // The track is the slider's own image; its fill and handle follow the value.
    float t = engine::Clamp(slider->normalizedValue(), 0.0f, 1.0f);
    // A slider's rectangle is its touch area: a finger-sized band, its bar a third of it.
    float barH = rect.height * 0.32f;
    // Centres the bar in the touch area: in a rectangle 100 high it is 32 high and starts 34 up.
    float y0 = rect.y + (rect.height - barH) * 0.5f;
    const AtlasRegion& w = atlas_.white();
    // A default track, for a slider whose object shows no image of its own.
    if (!drawImage || image->color.a <= 0)
      e.Quad({rect.x, y0}, {rect.xMax(), y0 + barH}, w.u0, w.v0, w.u1, w.v1, ToRgba8({0.17f, 0.18f, 0.26f, 0.85f * alpha}));
    Color fill = slider->interactable ? Color{1.0f, 0.78f, 0.2f, 1} : Color{0.6f, 0.6f, 0.6f, 1};
    e.Quad({rect.x, y0}, {rect.x + rect.width * t, y0 + barH}, w.u0, w.v0, w.u1, w.v1, ToRgba8(fill));
    const Sprite* knob = sprites_.Find("_disc");
    float d = rect.height * 0.8f;
    // The handle is centred on the value, so at 0 and 1 half of it stands out past the rectangle.
    float cx = rect.x + rect.width * t, cy = rect.center().y;
    if (knob) {
      Uv uv = UvOf(knob->region);
      // A shadow from the same disc, 2 pixels wider on both sides and reaching 3 below but 1
      // above, so it seems to fall downwards.
      e.Quad({cx - d * 0.5f - 2, cy - d * 0.5f - 3}, {cx + d * 0.5f + 2, cy + d * 0.5f + 1}, uv.u0, uv.v0, uv.u1, uv.v1,
             ToRgba8({0, 0, 0, 0.35f}));
      e.Quad({cx - d * 0.5f, cy - d * 0.5f}, {cx + d * 0.5f, cy + d * 0.5f}, uv.u0, uv.v0, uv.u1, uv.v1, ToRgba8({1, 1, 1, 1}));
    }
    ++elements_;
  }

  if (drawText && text->color.a * alpha > 0) {
    ++elements_;
    float size = text->fontSize * scale;
    // The smallest size allowed is at least one unit, scaled to pixels like the size itself, so a
    // minimum of zero or less in the data cannot get through.
    if (text->bestFit) size = FitTextSize(*text, size, static_cast<float>(std::max(1, text->minFontSize)) * scale, rect, font_);
    Color tc = text->color;
    tc.a *= alpha;
    for (const PlacedGlyph& g : font_.LayoutCached(text->shown(), size, rect, text->alignment, tc))
      e.Quad({g.x0, g.y0}, {g.x1, g.y1}, g.u0, g.v0, g.u1, g.v1, ToRgba8(g.color), 1);
  }
}

// Draws the glow and ring kinds round an element; the caller does this before the image so that
// the effect lies behind it. A negative phase means there is nothing to show now.
void UiRenderer::DrawPulse(const engine::UiPulse& pulse, const Rect& rect, Emitter& e, double now, float alpha) {
  const float ph = pulse.Phase(now);
  if (ph < 0) return;
  // Swings between 0 and 1 once per phase cycle: 0.5 at the start, 1 at a quarter, 0 at three
  // quarters.
  const float wave = 0.5f + 0.5f * std::sin(ph * 2 * engine::kPi);
  if (pulse.kind == engine::UiPulseKind::glow) {
    // A soft halo that hugs the button's shape and breathes.
    const Sprite* glow = sprites_.Find("_glow");
    if (!glow) return;
    // The halo grows with the shorter side: for 100 pixels it reaches between 36 and 44 beyond the
    // button.
    const float pad = std::min(rect.width, rect.height) * (0.3f + 0.08f * wave) + 6;
    Color c = pulse.color;
    c.a *= alpha * (0.75f + 0.25f * wave);
    const Rect r{rect.x - pad, rect.y - pad, rect.width + 2 * pad, rect.height + 2 * pad};
    // The scale makes the sprite's left border 2 * pad wide, half outside the button and half
    // beneath it. With a border of 32 and a pad of 40 the scale is 2.5. The glow sprite must
    // therefore have a left border that is not zero.
    SlicedQuad(e, r, *glow, ToRgba8(c), 2 * pad / static_cast<float>(glow->border[0]));
    ++elements_;
    return;
  }
  // The remaining kinds belong to a point on the screen and are drawn in DrawEffects.
  if (pulse.kind != engine::UiPulseKind::ring) return;
  // A steady frame hugging the target and a second one that swells outwards and fades.
  const Sprite* frame = sprites_.Find("_frame");
  if (!frame) return;
  auto ring = [&](float pad, float a) {
    Color c = pulse.color;
    c.a *= alpha * a;
    const Rect r{rect.x - pad, rect.y - pad, rect.width + 2 * pad, rect.height + 2 * pad};
    SlicedQuad(e, r, *frame, ToRgba8(c), 1);
  };
  ring(4, 0.75f + 0.25f * wave);
  // Halfway through the phase the moving frame is 13 pixels out at half strength.
  ring(6 + 14 * ph, 1 - ph);
  ++elements_;
}

// Paints the coin bursts, then the pulses tied to a screen point. Positions are in screen pixels
// already, so nothing is turned or clipped, even when this is called from inside a masked part of
// a canvas.
void UiRenderer::DrawEffects(engine::World& world, Batch& batch, int height) {
  const double now = world.time().time;
  const float unit = height / 1280.0f;
  Rotator none;
  Emitter e{batch, none};
  const Sprite* coin = sprites_.Find("_coin");
  const Uv white = UvOf(atlas_.white());
  for (engine::CoinBurst* burst : world.Enabled<engine::CoinBurst>()) {
    if (burst->object()->isDying()) continue;
    {
      // Into the middle of the counter, or straight up off the screen.
      Vec2 target{burst->from.x, static_cast<float>(height) + 60};
      // The counter is looked up anew each frame, so the coins follow it if it moves; when it is
      // missing or hidden they keep the target above the screen.
      if (burst->to && burst->to->object() && burst->to->object()->activeInHierarchy())
        target = engine::UiScreenRect(*burst->to->object()).center();
      // Subtracted in double and narrowed afterwards, so a long running clock does not make the
      // motion jerky.
      const float age = static_cast<float>(now - burst->startTime);
      if (!burst->amount.empty() && age >= 0 && age < burst->duration) {
        // The amount rises from where the coins left and fades in the last third.
        const float k = age / burst->duration;
        // Pops up from 60 percent to full size in the first 12 percent of the time.
        const float size = 46 * unit * (k < 0.12f ? 0.6f + 0.4f * k / 0.12f : 1);
        const float fade = k < 0.66f ? 1 : 1 - (k - 0.66f) / 0.34f;
        // The box is centred on the starting point, begins 30 units above it and climbs 110 more
        // at a steady pace.
        const Rect r{burst->from.x - 200 * unit, burst->from.y + 30 * unit + 110 * unit * k, 400 * unit, 60 * unit};
        const Rect shadow{r.x + 2 * unit, r.y - 3 * unit, r.width, r.height};
        for (const PlacedGlyph& g : font_.LayoutCached(burst->amount, size, shadow, engine::TextAnchor::MiddleCenter, {0.25f, 0.15f, 0, 0.8f * fade}))
          e.Quad({g.x0, g.y0}, {g.x1, g.y1}, g.u0, g.v0, g.u1, g.v1, ToRgba8(g.color), 1);
        for (const PlacedGlyph& g : font_.LayoutCached(burst->amount, size, r, engine::TextAnchor::MiddleCenter, {1, 0.9f, 0.3f, fade}))
          e.Quad({g.x0, g.y0}, {g.x1, g.y1}, g.u0, g.v0, g.u1, g.v1, ToRgba8(g.color), 1);
      }
      // Checked after the amount, so the words still show when the coin sprite cannot be found.
      if (!coin) continue;
      const Uv uv = UvOf(coin->region);
      for (int i = 0; i < burst->coins; ++i) {
        Vec2 at;
        float k = 1;
        // CoinAt gives the coin's place and its scale k; false means that this coin has nothing to
        // draw at this moment.
        if (!burst->CoinAt(i, now, target, at, k)) continue;
        const float r = 24 * unit * k;
        e.Quad({at.x - r, at.y - r}, {at.x + r, at.y + r}, uv.u0, uv.v0, uv.u1, uv.v1, ToRgba8({1, 1, 1, 1}));
      }
      ++elements_;
    }
  }
  for (engine::UiPulse* pulse : world.Enabled<engine::UiPulse>()) {
    // A pulse on an object with a RectTransform belongs to an element and is drawn with it by
    // DrawObject.
    if (pulse->object()->isDying() || pulse->object()->rectTransform()) continue;
    const float ph = pulse->Phase(now);
    if (ph < 0) continue;
    const Vec2 o = pulse->at;
    const float reach = pulse->radius * unit;
    if (pulse->kind == engine::UiPulseKind::ripple) {
      // Two rings that spread from the tap and fade.
      const Sprite* ring = sprites_.Find("_ring");
      if (!ring) continue;
      const Uv uv = UvOf(ring->region);
      for (float lag : {0.0f, 0.3f}) {
        // The second ring starts when the phase passes 0.3, and the stretched time lets both
        // finish together at 1: at phase 0.65 it is at 0.5.
        const float t = (ph - lag) / (1 - lag);
        if (t <= 0 || t >= 1) continue;
        // Spreads from 15 percent of the reach to all of it, fast at first: at t = 0.5 it is
        // already at about 79 percent.
        const float r = reach * (0.15f + 0.85f * (1 - (1 - t) * (1 - t)));
        Color col = pulse->color;
        col.a *= 1 - t;
        e.Quad({o.x - r, o.y - r}, {o.x + r, o.y + r}, uv.u0, uv.v0, uv.u1, uv.v1, ToRgba8(col));
      }
    } else if (pulse->kind == engine::UiPulseKind::speedLines) {
      // Streaks that shoot outwards from the tap, thin and fading.
      constexpr int kLines = 10;
      for (int i = 0; i < kLines; ++i) {
        // The lines stand 36 degrees apart, pushed on by 0, 0.35 or 0.7 of a gap in turn so that
        // they look uneven: the first three are at 0, 48.6 and 97.2 degrees.
        const float a = 2 * engine::kPi * (i + 0.35f * (i % 3)) / kLines;
        const Vec2 d{std::cos(a), std::sin(a)}, n{-d.y, d.x};
        // The inner end travels from 0.25 to 1.15 of the reach while the streak shortens from 0.55
        // to 0.2 of it.
        const float inner = reach * (0.25f + 0.9f * ph), outer = inner + reach * (0.55f - 0.35f * ph);
        const float half = 3.5f * unit * (1 - ph * 0.6f);
        Color col = pulse->color;
        col.a *= (1 - ph) * 0.9f;
        const Vec2 p0 = o + d * inner, p1 = o + d * outer;
        const Rgba8 rgba = ToRgba8(col);
        // Two triangles make a streak that is 0.3 as wide at its inner end as at its outer one;
        // Emitter::Quad takes two opposite corners and cannot make a slanted or tapered shape.
        e.Tri(p0 - n * (half * 0.3f), p1 - n * half, p1 + n * half, white.At(0, 0), white.At(1, 0), white.At(1, 1), rgba);
        e.Tri(p0 - n * (half * 0.3f), p1 + n * half, p0 + n * (half * 0.3f), white.At(0, 0), white.At(1, 1), white.At(0, 1), rgba);
      }
    }
    ++elements_;
  }
}

}  // namespace app::render
