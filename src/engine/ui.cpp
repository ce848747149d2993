/*
 * Works out where objects under a canvas lie, finds the topmost one under a point, and turns
 * pointer input into clicks, slider values and scroll drags. Rectangles are built from parent to
 * child in canvas units and become screen pixels only through the canvas's scale factor. Readers
 * of a rectangle go through Place, which keeps its result on the object, while a ray walk places
 * objects afresh on its way down. UiPointerState::Step drives the rest: it casts a ray at a press,
 * remembers what was grabbed in its own fields, and lets go of it at the release.
 */
#include "engine/ui.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/reflect.h"
#include "engine/ui_layout.h"
#include "engine/world.h"

namespace engine {

// ---- canvas and rectangles ------------------------------------------------------------

float Canvas::ScaleFactor() const {
  if (scaleMode == CanvasScaleMode::ConstantPixelSize || world() == nullptr) return 1;
  const Screen& screen = world()->screen();
  // Canvas::size() divides by this factor and the blend below takes its logarithm, so a screen or
  // reference without a positive size answers 1.
  if (screen.width <= 0 || screen.height <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  float byWidth = screen.width / referenceResolution.x, byHeight = screen.height / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand: return std::min(byWidth, byHeight);
    case ScreenMatchMode::Shrink: return std::max(byWidth, byHeight);
    case ScreenMatchMode::MatchWidthOrHeight: break;
  }
  // Blending the logarithms makes opposite ratios cancel: twice the width and half the height at
  // 0.5 give 1, where a plain average would give 1.25. A match of 0 follows the width alone, 1 the
  // height alone.
  return std::pow(2.0f, LerpUnclamped(std::log2(byWidth), std::log2(byHeight), Clamp01(matchWidthOrHeight)));
}

// The screen measured in canvas units. A 1600x600 screen with an 800x600 reference has ratios 2
// and 1: Expand takes 1 and gives 1600x600 units, Shrink takes 2 and gives 800x300.
Vec2 Canvas::size() const {
  if (world() == nullptr) return referenceResolution;
  const Screen& screen = world()->screen();
  float scale = ScaleFactor();
  return {screen.width / scale, screen.height / scale};
}

// The search starts at the object itself, so a canvas object answers its own canvas, and under
// nested canvases the nearest one wins.
Canvas* UiCanvasOf(const Object& object) {
  for (const Object* o = &object; o != nullptr; o = o->parent())
    if (Canvas* canvas = o->canvas()) return canvas;
  return nullptr;
}

void Canvas::OnEnable() { world()->AddCanvas(this); }
void Canvas::OnDisable() { world()->RemoveCanvas(this); }

namespace {

// The rectangle's size already includes the accumulated scale but not pixelsPerUnit. Code that
// needs the unscaled size must divide by scale; code that needs pixels must multiply by
// pixelsPerUnit only.
struct Placement {
  Rect rect;         // canvas units
  Vec2 scale{1, 1};  // accumulated localScale
  float pixelsPerUnit = 1;  // the canvas's scale factor (1 when not under a canvas)
};

// Nothing is taken from the canvas object's parent or its localScale: a nested canvas also covers
// the whole screen, starting at 0,0 with scale 1.
Placement CanvasPlacement(const Canvas& canvas) {
  Vec2 size = canvas.size();
  return {{0, 0, size.x, size.y}, {1, 1}, canvas.ScaleFactor()};
}

// An object under a canvas, placed in its parent's placement.
Placement PlaceIn(const Placement& parent, const Object& object) {
  const RectTransform* rt = object.rectTransform();
  if (object.HasUiPart(kUiSafeArea)) {
    if (auto* safe = object.GetComponent<SafeArea>(); safe && safe->enabled() && object.world()) {
      // The parent's rectangle less what lies outside the screen's safe area.
      Canvas* canvas = UiCanvasOf(object);
      // The safe area comes in pixels and the parent's rectangle is in canvas units: with a factor
      // of 2, an edge at 60 pixels lies at 30 units. The object's own anchors and localScale play
      // no part in this branch.
      float s = canvas ? canvas->ScaleFactor() : 1;
      Rect px = UiSafeAreaPixels(*object.world(), safe->avoidBanners);
      Rect area{px.x / s, px.y / s, px.width / s, px.height / s};
      return {Intersect(parent.rect, area), parent.scale, parent.pixelsPerUnit};
    }
  }
  // Without a RectTransform the object passes its parent's placement on unchanged, so its children
  // are laid out as if they hung directly under that parent.
  if (rt == nullptr) return parent;
  auto unscale = [](float v, float s) { return s == 0 ? 0 : v / s; };
  // Anchors and sizeDelta count in the parent's own units, so its scale is taken out here and
  // applied again below. A parent scaled to 0 has size 0 instead of a division by zero.
  Vec2 parentSize{unscale(parent.rect.width, parent.scale.x), unscale(parent.rect.height, parent.scale.y)};
  Vec2 span = rt->anchorMax() - rt->anchorMin();
  // Anchors 0 to 1 in a parent 400 wide with a sizeDelta of -20 give 380. Where both anchors are
  // equal the span is 0 and sizeDelta is the whole size.
  Vec2 size{span.x * parentSize.x + rt->sizeDelta().x, span.y * parentSize.y + rt->sizeDelta().y};
  // The point anchoredPosition is measured from lies between the anchors at the pivot's fraction:
  // with anchors 0 to 1, pivot 0.5 and a parent 400 wide it is 200, and an anchoredPosition of 10
  // puts the pivot at 210.
  Vec2 reference{LerpUnclamped(rt->anchorMin().x, rt->anchorMax().x, rt->pivot().x) * parentSize.x,
                 LerpUnclamped(rt->anchorMin().y, rt->anchorMax().y, rt->pivot().y) * parentSize.y};
  Vec2 pivotLocal = reference + rt->anchoredPosition();
  Vec2 pivotCanvas{parent.rect.x + pivotLocal.x * parent.scale.x, parent.rect.y + pivotLocal.y * parent.scale.y};
  // The sign is dropped so that a mirrored object keeps the same extent instead of a rectangle
  // turned inside out.
  Vec2 scale{parent.scale.x * std::fabs(object.localScale().x), parent.scale.y * std::fabs(object.localScale().y)};
  Vec2 scaledSize{size.x * scale.x, size.y * scale.y};
  // Scaling leaves the pivot where it is: a width of 380 at scale 0.5 becomes 190, and with the
  // pivot at 210 the left edge is 210 - 95 = 115.
  return {{pivotCanvas.x - scaledSize.x * rt->pivot().x, pivotCanvas.y - scaledSize.y * rt->pivot().y, scaledSize.x, scaledSize.y},
          scale, parent.pixelsPerUnit};
}

// Kept on the object while the world's UI stamp stays the same (World::uiStamp): a label's
// rectangle read by the layout, the step-aside and the renderer is made once.
Placement Place(const Object& object, const UiStamp& stamp) {
  if (const Canvas* canvas = object.canvas()) return CanvasPlacement(*canvas);
  if (object.parent() == nullptr) return {};  // not under a canvas
  Object::UiPlacement& kept = object.uiPlacement();
  // Whatever moves a rectangle must change the stamp, or the old placement is answered here.
  if (kept.stamp == stamp) return {kept.rect, kept.scale, kept.pixelsPerUnit};
  // The recursion climbs until it meets a canvas, a root or a placement with the current stamp,
  // and fills in the ancestors on its way back. A sibling placed next then stops at the shared
  // parent.
  Placement p = PlaceIn(Place(*object.parent(), stamp), object);
  kept = {stamp, p.rect, p.scale, p.pixelsPerUnit};
  return p;
}

Placement Place(const Object& object) {
  if (object.world() == nullptr) return {};
  return Place(object, object.world()->uiStamp());
}

}  // namespace

Rect UiCanvasRect(const Object& object) { return Place(object).rect; }

Vec2 UiLocalSize(const Object& object) {
  Placement p = Place(object);
  return {p.scale.x == 0 ? 0 : p.rect.width / p.scale.x, p.scale.y == 0 ? 0 : p.rect.height / p.scale.y};
}

// Screen pixels covered by one of the object's own units: a canvas factor of 2 and an accumulated
// scale of 0.5 give 1.
Vec2 UiPixelsPerUnit(const Object& object) {
  Placement p = Place(object);
  return {p.scale.x * p.pixelsPerUnit, p.scale.y * p.pixelsPerUnit};
}

// Only the canvas factor is applied, because the rectangle already contains the accumulated scale;
// UiPixelsPerUnit here would count that scale twice.
Rect UiScreenRect(const Object& object) {
  Placement p = Place(object);
  const Rect& r = p.rect;
  const float s = p.pixelsPerUnit;
  return {r.x * s, r.y * s, r.width * s, r.height * s};
}

Rect RectTransform::CanvasRect() const { return object() ? UiCanvasRect(*object()) : Rect{}; }
Rect RectTransform::ScreenRect() const { return object() ? UiScreenRect(*object()) : Rect{}; }

// ---- widgets ----------------------------------------------------------------------------

void UiHandler::Reflect(Reflector& r) {
  r.Field("target", target);
  r.Field("method", method);
}

namespace {
// Handlers run in list order. One whose target is gone logs a warning and the rest still run.
void RunHandlers(const std::vector<UiHandler>& handlers, const Object* owner) {
  std::vector<UiHandler> copy = handlers;  // a handler may rebind the list
  for (auto& h : copy) {
    if (Component* target = h.target.Get()) {
      target->SendCall(h.method);
    } else {
      Log::Warning("UI handler '" + h.method + "' of " + (owner ? owner->Path() : std::string("?")) + " has no target");
    }
  }
}
}  // namespace

// The code callback runs before the handlers from the content. The conditions are checked once, so
// a callback that turns the button off does not stop the handlers of this click.
void Button::Click() {
  if (!interactable || !isActiveAndEnabled()) return;
  if (onClick) {
    // The callback may assign onClick, which would destroy the function while it runs; the copy
    // keeps it alive.
    auto handler = onClick;
    handler();
  }
  RunHandlers(handlers, object());
}

// The limits may come in either order. Rounding follows the clamp.
float Slider::Constrain(float v) const {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = Clamp(v, lo, hi);
  if (wholeNumbers) v = RoundHalfEven(v);
  return v;
}

void Slider::SetValueWithoutNotify(float v) { value_ = Constrain(v); }

void Slider::SetValue(float v) {
  v = Constrain(v);
  // Compared after constraining, so a drag reports real changes only: with whole numbers, moving
  // from 3.1 to 3.4 stays at 3 and calls nobody.
  if (v == value_) return;
  value_ = v;
  if (onValueChanged) {
    auto handler = onValueChanged;
    handler(value_);
  }
  RunHandlers(handlers, object());
}

// A reversed range works too: from 10 down to 0, the value 7.5 gives -2.5 / -10 = 0.25. An empty
// range answers 0 instead of dividing by zero.
float Slider::normalizedValue() const { return maxValue == minValue ? 0 : (value_ - minValue) / (maxValue - minValue); }

void Slider::SetNormalizedValue(float t) { SetValue(LerpUnclamped(minValue, maxValue, Clamp01(t))); }

void Canvas::Reflect(Reflector& r) {
  r.Field("referenceResolution", referenceResolution);
  r.Field("scaleMode", scaleMode);
  r.Field("screenMatchMode", screenMatchMode);
  r.Field("matchWidthOrHeight", matchWidthOrHeight);
  r.Field("sortingOrder", sortingOrder);
}

void RectTransform::Set(Vec2& field, Vec2 value) {
  // Writing the same value again must not count as a change, or code that sets its layout every
  // frame would make the kept placements useless.
  if (field == value) return;
  field = value;
  if (World* w = world()) w->NoteUiChange();
}

void RectTransform::Reflect(Reflector& r) {
  // Content and clones write here before anything is placed; a later write (a reload) comes
  // with a change of the scene, which makes every rectangle again.
  r.Field("anchorMin", anchorMin_);
  r.Field("anchorMax", anchorMax_);
  r.Field("pivot", pivot_);
  r.Field("anchoredPosition", anchoredPosition_);
  r.Field("sizeDelta", sizeDelta_);
  // The fields above are reached directly, not through Set, so the change is noted here once for
  // all of them.
  if (World* w = world()) w->NoteUiChange();
}

void Text::Reflect(Reflector& r) {
  r.Field("text", text);
  r.Field("fontSize", fontSize);
  r.Field("color", color);
  r.Field("alignment", alignment);
  r.Field("raycastTarget", raycastTarget);
  r.Field("bestFit", bestFit);
  r.Field("minFontSize", minFontSize);
}

void Image::Reflect(Reflector& r) {
  r.Field("sprite", sprite);
  r.Field("color", color);
  r.Field("fillMethod", fillMethod);
  r.Field("fillAmount", fillAmount);
  r.Field("fillOrigin", fillOrigin);
  r.Field("fillClockwise", fillClockwise);
  r.Field("preserveAspect", preserveAspect);
  r.Field("raycastTarget", raycastTarget);
  r.Field("stencilComparison", stencilComparison);
}

void Button::Reflect(Reflector& r) {
  r.Field("interactable", interactable);
  r.Field("handlers", handlers);
}

void Slider::Reflect(Reflector& r) {
  r.Field("minValue", minValue);
  r.Field("maxValue", maxValue);
  r.Field("wholeNumbers", wholeNumbers);
  r.Field("interactable", interactable);
  // Goes straight to value_, so loading a slider calls neither onValueChanged nor the handlers.
  r.Field("value", value_);
  r.Field("handlers", handlers);
}

// ---- hit testing ------------------------------------------------------------------------

namespace {

bool TakesRays(const Object& o) {
  for (int i = 0; i < o.ComponentCount(); ++i) {
    const Component* c = o.ComponentAt(i);
    if (c->enabled() && c->TakesRaycasts()) return true;
  }
  return false;
}

// Later in the walk is drawn later, so the last hit is the topmost. Each object is placed
// in its parent's placement on the way down; a nested canvas starts a placement of its own.
// Nothing under a mask takes rays outside it.
void Walk(Object& o, const Placement& parent, float scaleFactor, Vec2 point, Object*& hit) {
  // Returning here leaves out the whole subtree, as the mask and group checks below do.
  if (!o.activeSelf() || o.isDying()) return;
  Placement here;
  if (const Canvas* canvas = o.canvas()) {
    here = CanvasPlacement(*canvas);
    scaleFactor = canvas->ScaleFactor();
  } else {
    here = PlaceIn(parent, o);
  }
  Rect rect{here.rect.x * scaleFactor, here.rect.y * scaleFactor, here.rect.width * scaleFactor,
            here.rect.height * scaleFactor};
  // The part flag spares most objects the component lookup. A disabled mask clips nothing.
  if (o.HasUiPart(kUiRectMask) && !rect.Contains(point))
    if (auto* mask = o.GetComponent<RectMask>(); mask && mask->enabled()) return;
  if (o.HasUiPart(kUiCanvasGroup))
    if (auto* group = o.GetComponent<CanvasGroup>(); group && group->enabled() && !group->blocksRaycasts) return;
  // The object is recorded before its children are walked, so a child that is hit replaces it.
  // Children are tried even when the point is outside this rectangle, since they may reach beyond
  // it.
  if (TakesRays(o) && rect.Contains(point)) hit = &o;
  for (int i = 0; i < o.ChildCount(); ++i) Walk(*o.Child(i), here, scaleFactor, point, hit);
}

}  // namespace

bool UiTakesRays(const Object& o) { return TakesRays(o); }

namespace {

template <class T>
T* EnabledComponent(const Object& o) {
  T* c = o.GetComponent<T>();
  return c && c->enabled() ? c : nullptr;
}

}  // namespace

Object* UiRaycast(World& world, Vec2 point) {
  // Top-level canvases by sorting order, then in creation order.
  thread_local std::vector<Canvas*> canvases;
  canvases.clear();
  for (Canvas* canvas : world.canvases()) {
    Object* o = canvas->object();
    // Walk reaches a nested canvas through its parents; starting from it as well would visit it
    // twice and out of drawing order.
    bool nested = o->parent() != nullptr && UiCanvasOf(*o->parent()) != nullptr;
    if (!nested && canvas->isActiveAndEnabled() && !canvas->isDying()) canvases.push_back(canvas);
  }
  std::sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) {
    // std::sort does not keep equal elements in order, so the creation index settles ties.
    return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->creationIndex() < b->creationIndex();
  });
  Object* hit = nullptr;
  // The same hit is carried through all the walks, so a canvas later in the order overrides an
  // earlier one.
  for (Canvas* canvas : canvases) Walk(*canvas->object(), {}, 1, point, hit);
  return hit;
}

namespace {
// The first button or slider from the hit object upwards, whichever comes first.
void HandlerOf(Object* hit, Button*& button, Slider*& slider) {
  button = nullptr;
  slider = nullptr;
  for (Object* o = hit; o != nullptr; o = o->parent()) {
    if ((button = EnabledComponent<Button>(*o))) return;
    if ((slider = EnabledComponent<Slider>(*o))) return;
    if (o->canvas()) return;
  }
}
}  // namespace

Button* UiHitTest(World& world, Vec2 point) {
  Button* button;
  Slider* slider;
  HandlerOf(UiRaycast(world, point), button, slider);
  return button && button->interactable ? button : nullptr;
}

// Remembers the input and scene it last saw, so that Step casts its hover rays again only when the
// answer could differ. The scene version is part of it because an object can appear under a
// pointer that rests.
bool UiPointerState::PointerChanged(World& world) {
  const Input& input = world.input();
  const Screen& screen = world.screen();
  auto same = [](const Touch& a, const Touch& b) {
    return a.fingerId == b.fingerId && a.position == b.position && a.phase == b.phase;
  };
  // With four iterators std::equal compares the lengths too, so a finger added or lifted counts as
  // a change.
  bool unchanged = known && sceneVersion == world.sceneVersion() && screenWidth == screen.width &&
                   screenHeight == screen.height && pointer == input.mousePosition() && held == input.GetMouseButton(0) &&
                   !input.GetMouseButtonDown(0) && !input.GetMouseButtonUp(0) &&
                   std::equal(touches.begin(), touches.end(), input.touches().begin(), input.touches().end(), same);
  if (unchanged) return false;
  known = true;
  sceneVersion = world.sceneVersion();
  screenWidth = screen.width;
  screenHeight = screen.height;
  pointer = input.mousePosition();
  held = input.GetMouseButton(0);
  touches = input.touches();
  return true;
}


float UiPointerState::DragThreshold(World& world) {
  // About 1.5 mm on a phone: a tap that wobbles stays a tap.
  const Screen& s = world.screen();
  // On a 1080x1920 screen this is 12.96 pixels; on a 600 pixel side 7.2 is raised to the minimum
  // of 8.
  return std::max(8.0f, 0.012f * static_cast<float>(std::min(s.width, s.height)));
}

namespace {
ScrollRect* ScrollOf(Object* hit) {
  for (Object* o = hit; o != nullptr; o = o->parent()) {
    if (auto* scroll = EnabledComponent<ScrollRect>(*o)) return scroll;
    if (o->canvas()) break;
  }
  return nullptr;
}
}  // namespace

// Press and hold exclude each other within a step, but the release is tested separately, so a
// press and release arriving in the same step still click.
void UiPointerState::Step(World& world) {
  Input& input = world.input();
  Vec2 pointer = input.mousePosition();
  if (PointerChanged(world)) {
    std::set<int> fingers;
    for (const Touch& t : input.touches())
      if (UiRaycast(world, t.position)) fingers.insert(t.fingerId);
    input.SetPointerOverUi(UiRaycast(world, pointer) != nullptr, std::move(fingers));
  }

  auto follow = [&](Slider* s) {
    Rect r = UiScreenRect(*s->object());
    // A track from 100 to 300 pixels with the pointer at 150 gives 0.25. SetNormalizedValue
    // clamps, so dragging past an end holds the slider there.
    if (r.width > 0) s->SetNormalizedValue((pointer.x - r.x) / r.width);
  };
  if (input.GetMouseButtonDown(0)) {
    Button* button;
    Slider* slider;
    Object* hit = UiRaycast(world, pointer);
    HandlerOf(hit, button, slider);
    // A button and the scroll area around it are both remembered at the press; the distance moved
    // later decides which one gets it. An interactable slider takes the drag for itself.
    if (button && button->interactable) {
      pressedButton = button;
      button->pressed_ = true;
    }
    if (slider && slider->interactable) {
      draggedSlider = slider;
      follow(slider);
    } else {
      pressedScroll = ScrollOf(hit);
    }
    pressAt = lastPointer = pointer;
  } else if (input.GetMouseButton(0)) {
    // The grabbed widget may be gone since the last step, so it is fetched again each time. The
    // pointer need not stay over the slider.
    if (Slider* s = draggedSlider.Get(); s && s->interactable) follow(s);
    ScrollRect* scroll = pressedScroll.Get();
    if (scroll && !draggedScroll.Get() && Length(pointer - pressAt) > DragThreshold(world)) {
      // The finger moved: a scroll, not a tap on the row under it.
      draggedScroll = scroll;
      pressedScroll = nullptr;
      if (Button* b = pressedButton.Get()) b->pressed_ = false;
      pressedButton = nullptr;
      scroll->BeginDrag();
      // The first drag passes the whole way since the press, so the content catches up with the
      // finger; later ones pass only the movement since the last step.
      scroll->Drag(pointer - pressAt);
    } else if (ScrollRect* dragged = draggedScroll.Get()) {
      dragged->Drag(pointer - lastPointer);
    }
    lastPointer = pointer;
  }
  // A second finger makes the press a gesture (a pinch over a button), never a click.
  if (input.touchCount() > 1) {
    if (Button* b = pressedButton.Get()) b->pressed_ = false;
    pressedButton = nullptr;
  }
  if (input.GetMouseButtonUp(0)) {
    if (Button* b = pressedButton.Get()) {
      b->pressed_ = false;
      // The ray is cast again at the release: sliding off the button before letting go cancels the
      // click. The pressed flag is cleared first, since the callbacks may change or remove the
      // button.
      if (UiHitTest(world, pointer) == b) b->Click();
    }
    if (ScrollRect* dragged = draggedScroll.Get()) dragged->EndDrag();
    pressedButton = nullptr;
    draggedSlider = nullptr;
    pressedScroll = nullptr;
    draggedScroll = nullptr;
  }
}

}  // namespace engine
