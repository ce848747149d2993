#pragma once
// UI model: canvases of rectangles with texts, images, buttons and sliders. Pure data plus
// hit testing; the app draws it. Drawing order is hierarchy order (a later sibling is drawn
// over an earlier one, a child over its parent); canvases with a higher sortingOrder draw
// over lower ones.
//
// Pointer routing (step 1 of the frame, mouse button 0, which the first finger also drives):
// a press picks the topmost raycast target under the pointer and walks up from it to the
// first Button or Slider. A press and release on the same interactable button clicks it; a
// slider follows the pointer while held. Any raycast target under the pointer counts as
// "pointer over UI" (input.h), and a non-interactable button or a plain panel image still
// blocks whatever lies below it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/reflect.h"
#include "engine/weak.h"

namespace engine {

class World;
class Object;

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
// How ScaleWithScreenSize meets a screen whose aspect differs from the reference:
// MatchWidthOrHeight blends by matchWidthOrHeight; Expand keeps the whole reference
// rectangle on screen (the canvas grows along the longer side, so a tall phone gets a taller
// canvas and a tablet or desktop window a wider one); Shrink fills the screen with it.
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class Canvas : public Behaviour<Canvas> {
 public:
  Vec2 referenceResolution{720, 1280};
  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;  // 0 = match width, 1 = match height (blended in log space)
  int sortingOrder = 0;

  // Screen pixels per canvas unit.
  float ScaleFactor() const;
  // Enabled canvases are listed with their world, so hit testing never scans components.
  void OnEnable() override;
  void OnDisable() override;
  // The canvas rectangle size in canvas units (the screen divided by the scale factor).
  Vec2 size() const;
  void Reflect(Reflector& r) override;
};

// Placement inside the parent rectangle (the canvas, or the nearest ancestor with a
// RectTransform). Objects without one take their parent's rectangle.
// Its values are set through the setters, which tell the world that the UI moved (a
// rectangle that changed is made again, everything else is kept: World::uiStamp).
class RectTransform : public Behaviour<RectTransform> {
 public:
  const Vec2& anchorMin() const { return anchorMin_; }
  const Vec2& anchorMax() const { return anchorMax_; }
  const Vec2& pivot() const { return pivot_; }
  const Vec2& anchoredPosition() const { return anchoredPosition_; }  // pivot offset from the anchors' reference point
  const Vec2& sizeDelta() const { return sizeDelta_; }                // size beyond the anchors' span
  void SetAnchorMin(Vec2 v) { Set(anchorMin_, v); }
  void SetAnchorMax(Vec2 v) { Set(anchorMax_, v); }
  void SetAnchors(Vec2 min, Vec2 max) {
    Set(anchorMin_, min);
    Set(anchorMax_, max);
  }
  void SetPivot(Vec2 v) { Set(pivot_, v); }
  void SetAnchoredPosition(Vec2 v) { Set(anchoredPosition_, v); }
  void SetSizeDelta(Vec2 v) { Set(sizeDelta_, v); }

  // In canvas units from the canvas' lower-left corner; the object's localScale (x, y)
  // and its ancestors' scale the rectangle about its pivot.
  Rect CanvasRect() const;
  Rect ScreenRect() const;
  void Reflect(Reflector& r) override;

 private:
  void Set(Vec2& field, Vec2 value);
  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_;
  Vec2 sizeDelta_{100, 100};
};

// The rectangle of any object under a canvas (its RectTransform's, else its parent's).
Rect UiCanvasRect(const Object& object);
Rect UiScreenRect(const Object& object);
Canvas* UiCanvasOf(const Object& object);
// The rectangle's size in the object's own local units (before any scale).
Vec2 UiLocalSize(const Object& object);
// Screen pixels per local unit of the object's children (canvas scale times localScale).
Vec2 UiPixelsPerUnit(const Object& object);

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Behaviour<Text> {
 public:
  using WorldListed = Text;  // the renderer draws the enabled ones
  std::string text;
  int fontSize = 28;
  Color color = Color::White();
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool raycastTarget = false;  // labels do not block touches unless asked to
  // Shrink to fit: a text wider or taller than its rectangle is drawn at the largest size
  // from fontSize down to minFontSize that fits (the renderer measures it).
  bool bestFit = false;
  int minFontSize = 10;
  // What the renderer shows instead of `text` while it is not empty: a figure counting up to
  // its new value. Looks only: `text` keeps the true value for scripts, dumps and players.
  std::string displayText;
  const std::string& shown() const { return displayText.empty() ? text : displayText; }
  bool TakesRaycasts() const override { return raycastTarget; }
  void Reflect(Reflector& r) override;
};

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image : public Behaviour<Image> {
 public:
  using WorldListed = Image;  // the renderer draws the enabled ones
  std::string sprite;  // sprite name from the sprite recipes; empty = plain rectangle
  Color color = Color::White();
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1;  // 0 … 1 of the fill method
  int fillOrigin = 0;    // horizontal: 0 left, 1 right; radial: 0 bottom, 1 right, 2 top, 3 left
  bool fillClockwise = true;
  bool preserveAspect = false;
  bool raycastTarget = true;
  int stencilComparison = 8;  // material property: 8 = always (masking off)
  bool TakesRaycasts() const override { return raycastTarget; }
  void Reflect(Reflector& r) override;
};

// A handler bound in content: a registered call (Component::RegisterCall) on a component.
struct UiHandler {
  Weak<Component> target;
  std::string method;
  void Reflect(Reflector& r);
};

class Button : public Behaviour<Button> {
 public:
  uint32_t UiParts() const override { return kUiControl; }
  bool interactable = true;
  std::function<void()> onClick;   // set by code
  std::vector<UiHandler> handlers;  // bound in content; run after onClick, in order

  // Runs the handlers if the button is interactable, active and enabled.
  void Click();
  bool pressed() const { return pressed_; }
  bool TakesRaycasts() const override { return true; }
  void Reflect(Reflector& r) override;

 private:
  friend struct UiPointerState;
  bool pressed_ = false;
};

class Slider : public Behaviour<Slider> {
 public:
  uint32_t UiParts() const override { return kUiControl; }
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  bool interactable = true;
  std::function<void(float)> onValueChanged;
  std::vector<UiHandler> handlers;  // run after onValueChanged

  float value() const { return value_; }
  // Clamps (and rounds with wholeNumbers); notifies only when the value changes.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  float normalizedValue() const;
  void SetNormalizedValue(float t);
  bool TakesRaycasts() const override { return true; }
  void Reflect(Reflector& r) override;

 private:
  float Constrain(float v) const;
  float value_ = 0;
};

// Whether the object itself takes rays: an enabled raycast-target Image or Text, a Button or
// a Slider.
bool UiTakesRays(const Object& object);
// The topmost active raycast target under a screen point (nullptr when none).
Object* UiRaycast(World& world, Vec2 screenPoint);
// The interactable Button that a press at the point would hit (nullptr when the topmost
// target is not part of such a button).
Button* UiHitTest(World& world, Vec2 screenPoint);

class ScrollRect;

// Press / release routing between frames (World owns one). A press inside a scroll view
// that moves further than dragThreshold() becomes a scroll: the button under it is not
// clicked.
//
// Whether the pointer and each finger is over UI is worked out again only when something
// that decides it changed: the pointer or a finger moved, pressed or lifted, the screen
// changed size, or the scene's structure changed (World::sceneVersion: an object shown or
// hidden, a component enabled, added or destroyed, an object moved in the hierarchy). A
// rectangle that slides under a resting pointer is seen at the next of those; presses and
// releases always hit-test afresh.
struct UiPointerState {
  Weak<Button> pressedButton;
  Weak<Slider> draggedSlider;
  Weak<ScrollRect> pressedScroll;  // the scroll view under the press, not yet dragging
  Weak<ScrollRect> draggedScroll;
  Vec2 pressAt, lastPointer;
  static float DragThreshold(World& world);
  // Step 1 of the frame, after the input snapshot.
  void Step(World& world);
  // Drops the cached answer (the ad network answered for a while).
  void Forget() { known = false; }

 private:
  bool PointerChanged(World& world);
  bool known = false;  // the cached answer below is valid for the state recorded with it
  uint64_t sceneVersion = 0;
  int screenWidth = 0, screenHeight = 0;
  Vec2 pointer;
  bool held = false;
  std::vector<Touch> touches;
};

template <>
struct EnumNames<CanvasScaleMode> {
  static constexpr std::string_view names[] = {"ConstantPixelSize", "ScaleWithScreenSize"};
};
template <>
struct EnumNames<ScreenMatchMode> {
  static constexpr std::string_view names[] = {"MatchWidthOrHeight", "Expand", "Shrink"};
};
template <>
struct EnumNames<TextAnchor> {
  static constexpr std::string_view names[] = {"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                               "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
};
template <>
struct EnumNames<FillMethod> {
  static constexpr std::string_view names[] = {"None", "Horizontal", "Vertical", "Radial360"};
};

}  // namespace engine
