#pragma once
// Draws the engine's UI model as it stands after a frame: every active canvas in sorting
// order, every object depth first (a child over its parent, a later sibling over an earlier
// one), its Image, then its Slider's fill and handle, then its Text. Everything under a
// RectMask is clipped to it (scroll views); a CanvasGroup fades its subtree. Nothing here knows any panel: what content lays
// out is what appears.
#include "app/render/batch.h"
#include "app/render/font.h"
#include "app/render/sprites.h"

namespace engine {
class World;
class Object;
class Canvas;
class UiPulse;
}  // namespace engine

namespace app::render {

struct Emitter;

class UiRenderer {
 public:
  UiRenderer(Atlas& atlas, Font& font, SpriteSet& sprites) : atlas_(atlas), font_(font), sprites_(sprites) {}
  // Screen pixels, origin lower-left (the engine's screen coordinates).
  void Draw(engine::World& world, Batch& batch, int width, int height);
  int elementsDrawn() const { return elements_; }

 private:
  // clip: the screen rectangle the masks above leave visible (nullptr: no mask above);
  // alpha: the CanvasGroup fade above.
  void DrawTree(engine::Object& object, const engine::Canvas& canvas, Batch& batch, bool root, const engine::Rect* clip,
                float alpha);
  void DrawObject(engine::Object& object, const engine::Canvas& canvas, Batch& batch, const engine::Rect* clip,
                  float alpha);
  // Texts and images placed in the world rather than on a canvas (the earn-money effect):
  // drawn where the camera sees their object, before the canvases.
  void DrawWorldSpace(engine::World& world, Batch& batch, int height);
  // Reward looks over the canvases: coin bursts flying to their counter, ripples and speed
  // lines where a tap landed. Pure functions of the world time: drawing changes nothing.
  void DrawEffects(engine::World& world, Batch& batch, int height);
  // A glow behind a ready button, a pulsing ring round a guide's target (UiPulse).
  void DrawPulse(const engine::UiPulse& pulse, const engine::Rect& rect, Emitter& e, double now, float alpha);
  // The local ad network's banners and full-screen ad, over everything: the player must see
  // what takes their taps while an ad is up, and where its close box is.
  void DrawAds(engine::World& world, Batch& batch, int width, int height);

  Atlas& atlas_;
  Font& font_;
  SpriteSet& sprites_;
  int elements_ = 0;
  int frameHeight_ = 0;
  bool effectsDrawn_ = false;  // this frame's effects went under the panels (EffectsLayer)
};

}  // namespace app::render
