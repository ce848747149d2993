#pragma once
// UI layout: the components that place rectangles for the content, so one layout serves
// every screen from a 9:21 phone to a landscape desktop window.
//
//   SafeArea            its object fills its parent less the screen's safe-area insets (notch,
//                       rounded corners, a banner ad on screen); its RectTransform is ignored.
//   Vertical-, Horizontal-, GridLayoutGroup
//                       place their active children (padding, spacing, child alignment, and
//                       optionally the children's size across the group).
//   ContentSizeFitter   sizes its object to its layout group's preferred size (a scroll
//                       view's content grows with its rows).
//   RectMask            clips the drawing and the hit testing of everything under it to its
//                       rectangle.
//   ScrollRect          a finger drag over it moves its content (fling, elastic edges).
//   OpenOnTop           among its siblings, the one opened (enabled) last is drawn and hit
//                       tested on top, whatever the content's order.
//
// UiLayout(world) applies them: World::Frame runs it before the UI step (so hit tests see
// this frame's rows) and after LateUpdate (so the renderer and dumps see the final places).
// Layout groups write their children's RectTransforms: a child placed by a group is anchored
// at the group's top-left corner.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/reflect.h"
#include "engine/ui.h"
#include "engine/weak.h"

namespace engine {

class World;
class Object;

class SafeArea : public Behaviour<SafeArea> {
 public:
  uint32_t UiParts() const override { return kUiSafeArea; }
  bool avoidBanners = true;  // a banner on screen moves the matching edge inwards
  void Reflect(Reflector& r) override;
};

// The safe area of the screen in pixels from the lower left: the screen less its insets and,
// with avoidBanners, less the banners on screen.
Rect UiSafeAreaPixels(World& world, bool avoidBanners);

class LayoutGroup : public Keyed<LayoutGroup> {
 public:
  uint32_t UiParts() const override { return kUiLayoutGroup; }
  float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  // Set each child's size across the group's main axis to the group's inner size.
  bool childControlWidth = false;
  bool childControlHeight = false;

  // Size the children need, padding included, in the group's local units.
  virtual Vec2 PreferredSize(const Object& self) const = 0;
  // Places the active children inside a rectangle of this size (local units).
  virtual void Arrange(Object& self, Vec2 size) const = 0;
  void Reflect(Reflector& r) override;
};

class VerticalLayoutGroup : public Behaviour<VerticalLayoutGroup, LayoutGroup> {
 public:
  float spacing = 0;
  Vec2 PreferredSize(const Object& self) const override;
  void Arrange(Object& self, Vec2 size) const override;
  void Reflect(Reflector& r) override;
};

class HorizontalLayoutGroup : public Behaviour<HorizontalLayoutGroup, LayoutGroup> {
 public:
  float spacing = 0;
  Vec2 PreferredSize(const Object& self) const override;
  void Arrange(Object& self, Vec2 size) const override;
  void Reflect(Reflector& r) override;
};

// Cells fill rows from the upper left; constraintCount fixes the number of columns (0: as
// many as fit the width).
class GridLayoutGroup : public Behaviour<GridLayoutGroup, LayoutGroup> {
 public:
  Vec2 cellSize{100, 100};
  Vec2 spacing;
  int constraintCount = 0;
  int Columns(float innerWidth) const;
  Vec2 PreferredSize(const Object& self) const override;
  void Arrange(Object& self, Vec2 size) const override;
  void Reflect(Reflector& r) override;
};

enum class FitMode { Unconstrained, PreferredSize };

class ContentSizeFitter : public Behaviour<ContentSizeFitter> {
 public:
  uint32_t UiParts() const override { return kUiContentSizeFitter; }
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::PreferredSize;
  void Reflect(Reflector& r) override;
};

class RectMask : public Behaviour<RectMask> {
 public:
  uint32_t UiParts() const override { return kUiRectMask; }
  void Reflect(Reflector& r) override { (void)r; }
};

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Behaviour<ScrollRect> {
 public:
  uint32_t UiParts() const override { return kUiScrollRect; }
  Object* content = nullptr;   // moved by the drag; a child of the viewport
  Object* viewport = nullptr;  // the visible window (its own object when unset)
  bool horizontal = false;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;         // seconds to spring back from beyond an edge
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept after one second of fling

  // Pointer routing (UiPointerState) calls these; delta in screen pixels.
  void BeginDrag();
  void Drag(Vec2 screenDelta);
  void EndDrag();
  bool dragging() const { return dragging_; }
  Vec2 velocity() const { return velocity_; }
  // How far the content must move (screen pixels) to be back inside its bounds.
  Vec2 OutOfBounds() const;
  // 0 at the top (left), 1 at the bottom (right) of the scroll range.
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float t);
  // Scrolls so that a descendant of the content is fully inside the viewport (no motion).
  void ScrollIntoView(const Object& target);

  void LateUpdate() override;
  void Reflect(Reflector& r) override;

 private:
  Object* View() const;
  void MoveContent(Vec2 screenDelta);
  Vec2 dragRaw_;         // where the drag would have put the content without rubber bands (px)
  Vec2 shown_;           // where it is shown (px, relative to the drag start)
  Vec2 velocity_;        // screen pixels per second
  Vec2 smoothVelocity_;  // of the elastic return
  bool dragging_ = false;
};

// Fades and un-blocks a whole subtree: the renderer multiplies alpha into everything under
// it; with blocksRaycasts false nothing under it takes a touch.
class CanvasGroup : public Behaviour<CanvasGroup> {
 public:
  float alpha = 1;
  bool blocksRaycasts = true;
  uint32_t UiParts() const override { return kUiCanvasGroup; }
  void Reflect(Reflector& r) override;
};
// The product of the CanvasGroup alphas from the object up to its canvas.
float UiGroupAlpha(const Object& object);
// False when a CanvasGroup at or above the object lets touches through.
bool UiBlocksRaycasts(const Object& object);

// A world label (over a building or a vehicle) that steps aside for the HUD: while any of
// its shown buttons overlaps, by a single pixel, anything that takes touches under one of
// `controls` (a button, the top bar, a panel's backdrop), or reaches past the screen's edge,
// it is hidden at once and lets touches through (through a CanvasGroup on its object, added when missing); it fades back
// in over fadeTime once clear.
class HideUnderControls : public Behaviour<HideUnderControls> {
 public:
  std::vector<Object*> controls;  // roots of the HUD groups to keep clear of
  float fadeTime = 0.15f;
  bool hidden() const { return hidden_; }
  void LateUpdate() override;
  void Reflect(Reflector& r) override;

 private:
  bool hidden_ = false;
  UiStamp seen_;            // the UI as hidden_ was worked out from
  std::vector<Rect> mine_;  // kept between frames: no allocation per frame
};

class OpenOnTop : public Behaviour<OpenOnTop> {
 public:
  uint32_t UiParts() const override { return kUiOpenOnTop; }
  int64_t openedAt = 0;  // opening serial; 0 = never opened
  void OnEnable() override;
  void Reflect(Reflector& r) override { (void)r; }
};

// The layout pass (see the top of this file).
void UiLayout(World& world);

// A control on screen: every shown Button, Slider and ScrollRect, in drawing order, with its
// rectangle as hit testing sees it (screen pixels, clipped by the masks above it).
struct UiControl {
  Object* object = nullptr;
  std::string_view kind;  // "button", "slider", "scroll"
  Rect rect;
  bool interactable = true;
};
std::vector<UiControl> UiShownControls(World& world);

// A text on screen: every active, enabled, non-empty Text under a canvas that is not faded
// out (CanvasGroup alpha) nor scrolled out of its mask, in drawing order. `pixelSize` is its
// font size in screen pixels before any shrink-to-fit; `minPixelSize` the least that
// shrinking may take it to (equal to pixelSize without bestFit). The app measures the size
// drawn between the two.
struct UiText {
  Object* object = nullptr;
  const Text* text = nullptr;
  Rect rect;  // screen pixels, clipped by the masks above it
  float pixelSize = 0;
  float minPixelSize = 0;
};
std::vector<UiText> UiShownTexts(World& world);

// The rectangle the masks above an object leave visible, in screen pixels (the whole plane
// when no mask is above it). Hit testing and drawing use it.
Rect UiClipRect(const Object& object);
Rect Intersect(const Rect& a, const Rect& b);

template <>
struct EnumNames<FitMode> {
  static constexpr std::string_view names[] = {"Unconstrained", "PreferredSize"};
};
template <>
struct EnumNames<MovementType> {
  static constexpr std::string_view names[] = {"Unrestricted", "Elastic", "Clamped"};
};

}  // namespace engine
