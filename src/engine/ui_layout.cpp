#include "engine/ui_layout.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/ads/ad_network.h"
#include "engine/object.h"
#include "engine/world.h"

namespace engine {

// ---- safe area --------------------------------------------------------------------------

void SafeArea::Reflect(Reflector& r) { r.Field("avoidBanners", avoidBanners); }

// Insets are distances from the screen edges. Banners are merged with max, not added, because a
// banner's rectangle is already measured from the screen edge: with safeBottom 34 and a banner
// spanning y 0 to 100, bottom becomes 100, not 134.
Rect UiSafeAreaPixels(World& world, bool avoidBanners) {
  const Screen& s = world.screen();
  float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
  float left = std::max(0.0f, s.safeLeft), right = std::max(0.0f, s.safeRight);
  float top = std::max(0.0f, s.safeTop), bottom = std::max(0.0f, s.safeBottom);
  if (avoidBanners && world.hasAds()) {
    for (const BannerView* banner : world.ads().banners()) {
      if (!banner->onScreen()) continue;
      Rect r = LocalAdNetwork::BannerRect(*banner, s);
      // A banner holds one edge: the one its centre is nearer to.
      if (r.center().y < h * 0.5f)
        bottom = std::max(bottom, r.yMax());
      else
        top = std::max(top, h - r.y);
    }
  }
  // Insets that together exceed the screen give a zero-sized rectangle, never a negative one.
  float width = std::max(0.0f, w - left - right), height = std::max(0.0f, h - top - bottom);
  return {left, bottom, width, height};
}

// ---- layout groups ----------------------------------------------------------------------

namespace {

// A list lent for the length of one call and handed back for the next: the layout runs
// twice a frame and must not allocate once its lists have grown to the panels' size.
template <class T>
class Scratch {
 public:
  Scratch() {
    if (!Pool().empty()) {
      list_ = std::move(Pool().back());
      Pool().pop_back();
    }
    list_.clear();
  }
  ~Scratch() { Pool().push_back(std::move(list_)); }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  std::vector<T>& operator*() { return list_; }
  std::vector<T>* operator->() { return &list_; }

 private:
  static std::vector<std::vector<T>>& Pool() {
    thread_local std::vector<std::vector<T>> pool;
    return pool;
  }
  std::vector<T> list_;
};

// The children a group places: active, alive, with a rectangle of their own.
struct Placed : Scratch<Object*> {
  explicit Placed(const Object& self) {
    for (int i = 0; i < self.ChildCount(); ++i) {
      Object* c = self.Child(i);
      if (c->activeSelf() && !c->isDying() && c->GetComponent<RectTransform>()) (*this)->push_back(c);
    }
  }
  auto begin() { return (*this)->begin(); }
  auto end() { return (*this)->end(); }
  size_t size() { return (*this)->size(); }
  bool empty() { return (*this)->empty(); }
  Object* operator[](size_t i) { return (**this)[i]; }
};

// A child's size in its parent's local units, as its RectTransform gives it now.
Vec2 SizeIn(const Object& child, Vec2 parentSize) {
  const auto* rt = child.GetComponent<RectTransform>();
  Vec2 span = rt->anchorMax() - rt->anchorMin();
  return {span.x * parentSize.x + rt->sizeDelta().x, span.y * parentSize.y + rt->sizeDelta().y};
}

// Puts a child's rectangle with its upper-left corner at (x, y) below and right of the
// group's upper-left corner.
void PlaceAt(Object& child, float x, float y, Vec2 size) {
  auto* rt = child.GetComponent<RectTransform>();
  rt->SetAnchors({0, 1}, {0, 1});
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition({x + rt->pivot().x * size.x, -(y + (1 - rt->pivot().y) * size.y)});
}

// Both helpers rely on TextAnchor listing its nine values row by row, three to a row: LowerCenter
// is 7, so row 2 and column 1. Reordering the enum would break them.
int AlignRow(TextAnchor a) { return static_cast<int>(a) / 3; }  // 0 upper, 1 middle, 2 lower
int AlignCol(TextAnchor a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right

// Offset of a block within its room: none, half or all of the free space for where 0, 1 or 2. Room
// 300 and used 200 give 0, 50 or 100. Content larger than the room gets 0, so it overflows to the
// right or downward and keeps its start in view.
float Aligned(int where, float room, float used) { return std::max(0.0f, room - used) * 0.5f * static_cast<float>(where); }

}  // namespace

void LayoutGroup::Reflect(Reflector& r) {
  r.Field("paddingLeft", paddingLeft);
  r.Field("paddingRight", paddingRight);
  r.Field("paddingTop", paddingTop);
  r.Field("paddingBottom", paddingBottom);
  r.Field("childAlignment", childAlignment);
  r.Field("childControlWidth", childControlWidth);
  r.Field("childControlHeight", childControlHeight);
}

namespace {

// A row or a column: the same routine with the two axes swapped. `main` is the axis the
// children follow one another along (0 = x, 1 = y); the other axis is "across".
float& On(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float On(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

// Alignment along an axis: 0 at the start (left, top), 1 centred, 2 at the end.
int AlignOn(TextAnchor a, int axis) { return axis == 0 ? AlignCol(a) : AlignRow(a); }

Vec2 LinePreferredSize(const LayoutGroup& g, const Object& self, int main, float spacing) {
  const int across = 1 - main;
  Vec2 parent = UiLocalSize(self);
  Vec2 need;
  Placed kids(self);
  for (Object* c : kids) {
    Vec2 s = SizeIn(*c, parent);
    On(need, main) += On(s, main);
    On(need, across) = std::max(On(need, across), On(s, across));
  }
  if (!kids.empty()) On(need, main) += spacing * static_cast<float>(kids.size() - 1);
  return {need.x + g.paddingLeft + g.paddingRight, need.y + g.paddingTop + g.paddingBottom};
}

void LineArrange(const LayoutGroup& g, Object& self, Vec2 size, int main, float spacing) {
  const int across = 1 - main;
  // Vertical lines take their width from the group, horizontal ones their height.
  const bool controlAcross = main == 1 ? g.childControlWidth : g.childControlHeight;
  Vec2 inner{size.x - g.paddingLeft - g.paddingRight, size.y - g.paddingTop - g.paddingBottom};
  Placed kids(self);
  thread_local std::vector<Vec2> sizes;  // kept: no allocation per frame
  sizes.clear();
  float total = 0;
  for (Object* c : kids) {
    Vec2 s = SizeIn(*c, size);
    if (controlAcross) On(s, across) = On(inner, across);
    sizes.push_back(s);
    total += On(s, main);
  }
  if (!kids.empty()) total += spacing * static_cast<float>(kids.size() - 1);
  const Vec2 start{g.paddingLeft, g.paddingTop};
  float along = On(start, main) + Aligned(AlignOn(g.childAlignment, main), On(inner, main), total);
  for (size_t i = 0; i < kids.size(); ++i) {
    Vec2 at;
    On(at, main) = along;
    On(at, across) = On(start, across) + Aligned(AlignOn(g.childAlignment, across), On(inner, across), On(sizes[i], across));
    PlaceAt(*kids[i], at.x, at.y, sizes[i]);
    along += On(sizes[i], main) + spacing;
  }
}

}  // namespace

Vec2 VerticalLayoutGroup::PreferredSize(const Object& self) const { return LinePreferredSize(*this, self, 1, spacing); }
void VerticalLayoutGroup::Arrange(Object& self, Vec2 size) const { LineArrange(*this, self, size, 1, spacing); }

// This override replaces the base version, so it has to call it, or padding, alignment and the
// control flags would not reach the reflector.
void VerticalLayoutGroup::Reflect(Reflector& r) {
  LayoutGroup::Reflect(r);
  r.Field("spacing", spacing);
}

Vec2 HorizontalLayoutGroup::PreferredSize(const Object& self) const { return LinePreferredSize(*this, self, 0, spacing); }
void HorizontalLayoutGroup::Arrange(Object& self, Vec2 size) const { LineArrange(*this, self, size, 0, spacing); }

void HorizontalLayoutGroup::Reflect(Reflector& r) {
  LayoutGroup::Reflect(r);
  r.Field("spacing", spacing);
}

// A positive constraintCount wins even if the cells then overflow the width.
int GridLayoutGroup::Columns(float innerWidth) const {
  if (constraintCount > 0) return constraintCount;
  float step = cellSize.x + spacing.x;
  // Guards the division below; a cell and spacing that add up to nothing or less get a single
  // column.
  if (step <= 0) return 1;
  // One spacing is added to the width because the last column has no gap after it: width 320,
  // cells 100, spacing 10 give 330 / 110 = 3. The small addend keeps an exact fit from dropping a
  // column through rounding, and the result is at least 1, so callers can divide by it.
  return std::max(1, static_cast<int>(std::floor((innerWidth + spacing.x) / step + 1e-4f)));
}

// The column count comes from the current width, so the preferred height depends on it too. An
// empty grid still asks for one cell's width but no height.
Vec2 GridLayoutGroup::PreferredSize(const Object& self) const {
  Vec2 size = UiLocalSize(self);
  int n = static_cast<int>(Placed(self).size());
  int cols = Columns(size.x - paddingLeft - paddingRight);
  int used = std::min(cols, std::max(n, 1));
  // Rounds up: 5 children in 3 columns make (5 + 2) / 3 = 2 rows.
  int rows = n == 0 ? 0 : (n + cols - 1) / cols;
  float w = static_cast<float>(used) * cellSize.x + static_cast<float>(std::max(0, used - 1)) * spacing.x;
  float h = static_cast<float>(rows) * cellSize.y + static_cast<float>(std::max(0, rows - 1)) * spacing.y;
  return {w + paddingLeft + paddingRight, h + paddingTop + paddingBottom};
}

void GridLayoutGroup::Arrange(Object& self, Vec2 size) const {
  Vec2 inner{size.x - paddingLeft - paddingRight, size.y - paddingTop - paddingBottom};
  Placed kids(self);
  int n = static_cast<int>(kids.size());
  if (n == 0) return;
  int cols = Columns(inner.x);
  int used = std::min(cols, n);
  int rows = (n + cols - 1) / cols;
  float blockW = static_cast<float>(used) * cellSize.x + static_cast<float>(used - 1) * spacing.x;
  float blockH = static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
  float x0 = paddingLeft + Aligned(AlignCol(childAlignment), inner.x, blockW);
  float y0 = paddingTop + Aligned(AlignRow(childAlignment), inner.y, blockH);
  for (int i = 0; i < n; ++i) {
    int row = i / cols, col = i % cols;
    PlaceAt(*kids[i], x0 + static_cast<float>(col) * (cellSize.x + spacing.x),
            y0 + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize);
  }
}

void GridLayoutGroup::Reflect(Reflector& r) {
  LayoutGroup::Reflect(r);
  r.Field("cellSize", cellSize);
  r.Field("spacing", spacing);
  r.Field("constraintCount", constraintCount);
}

void ContentSizeFitter::Reflect(Reflector& r) {
  r.Field("horizontalFit", horizontalFit);
  r.Field("verticalFit", verticalFit);
}

// ---- panel stacking ---------------------------------------------------------------------

namespace {
// Only ever grows, and all worlds share it, so a larger value means enabled later.
int64_t openingSerial = 0;
}

// Each enable takes a new number, so a panel hidden and shown again moves above those opened in
// the meantime at the next layout pass.
void OpenOnTop::OnEnable() { openedAt = ++openingSerial; }

// ---- groups and labels that step aside ----------------------------------------------

void CanvasGroup::Reflect(Reflector& r) {
  r.Field("alpha", alpha);
  r.Field("blocksRaycasts", blocksRaycasts);
}

// Multiplies the enabled groups from the object up to its nearest canvas, whose own group still
// counts because the break comes after it. Two nested groups at 0.5 give 0.25.
float UiGroupAlpha(const Object& object) {
  float a = 1;
  for (const Object* o = &object; o != nullptr; o = o->parent()) {
    if (auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled()) a *= Clamp01(g->alpha);
    if (o->GetComponent<Canvas>()) break;
  }
  return a;
}

// One enabled group with blocksRaycasts off is enough to let rays through everything beneath it;
// an inner group cannot turn it back on.
bool UiBlocksRaycasts(const Object& object) {
  for (const Object* o = &object; o != nullptr; o = o->parent()) {
    if (auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled() && !g->blocksRaycasts) return false;
    if (o->GetComponent<Canvas>()) break;
  }
  return true;
}

namespace {
bool IsControl(const Object& o) {
  if (!o.HasUiPart(kUiControl)) return false;
  auto* b = o.GetComponent<Button>();
  auto* s = o.GetComponent<Slider>();
  return (b && b->enabled()) || (s && s->enabled());
}

// With anyTarget, every object that takes rays counts (a HUD panel's backdrop hides a label
// as surely as a button does); otherwise buttons and sliders only.
void ShownControlRects(const Object& o, std::vector<Rect>& out, bool anyTarget) {
  if (!o.activeSelf() || o.isDying()) return;
  // Every label asks this of its own subtree every frame: skip the parts without controls.
  if (!anyTarget && !o.SubtreeMayHoldUiPart(kUiControl)) return;
  if (anyTarget ? UiTakesRays(o) : IsControl(o)) out.push_back(UiScreenRect(o));
  for (int i = 0; i < o.ChildCount(); ++i) ShownControlRects(*o.Child(i), out, anyTarget);
}

// A label and the HUD never share a pixel: touching edges are fine, any overlap hides it.
bool Covered(const Rect& mine, const Rect& theirs) {
  Rect both = Intersect(mine, theirs);
  return mine.width > 0 && mine.height > 0 && both.width > 0.5f && both.height > 0.5f;
}
}  // namespace

namespace {
// The HUD's touch targets, gathered at most once per frame for all labels that ask, and not
// again while the UI stays the same. Kept by the world (one per world, never shared).
struct HudTargets {
  struct Cached {
    Weak<Object> root;
    int64_t frame = -1;
    UiStamp stamp;
    std::vector<Rect> rects;
  };
  std::vector<Cached> cache;
};

const std::vector<Rect>& TargetsOf(Object& root) {
  World* world = root.world();
  std::vector<HudTargets::Cached>& cache = world->Extension<HudTargets>().cache;
  int64_t frame = world->time().frameCount;
  UiStamp stamp = world->uiStamp();
  for (HudTargets::Cached& c : cache)
    if (c.root.Get() == &root) {
      if (c.frame != frame && !(c.stamp == stamp)) {
        c.rects.clear();
        ShownControlRects(root, c.rects, true);
        c.stamp = world->uiStamp();
      }
      c.frame = frame;
      return c.rects;
    }
  std::erase_if(cache, [](const HudTargets::Cached& c) { return c.root.Get() == nullptr; });
  cache.push_back({&root, frame, stamp, {}});
  ShownControlRects(root, cache.back().rects, true);
  return cache.back().rects;
}
}  // namespace

void HideUnderControls::LateUpdate() {
  Object* self = object();
  auto* group = self->GetComponent<CanvasGroup>();
  if (!group) group = self->AddComponent<CanvasGroup>();
  // Whether it is covered hangs only on rectangles and what is shown: while the UI stays the
  // same, so does the answer, and only the fade goes on.
  const UiStamp stamp = world()->uiStamp();
  if (!(stamp == seen_)) {
    std::vector<Rect>& mine = mine_;
    mine.clear();
    ShownControlRects(*self, mine, false);
    // Cut by the screen's edge reads as a stray "K" or "$3.1": hidden like one under the HUD.
    const Screen& screen = world()->screen();
    bool under = false;
    for (const Rect& a : mine)
      under = under || a.x < -0.5f || a.y < -0.5f || a.xMax() > screen.width + 0.5f || a.yMax() > screen.height + 0.5f;
    for (Object* root : controls) {
      if (!root || !root->activeInHierarchy() || mine.empty()) continue;
      for (const Rect& b : TargetsOf(*root))
        for (const Rect& a : mine) under = under || Covered(a, b);
    }
    hidden_ = under;
    seen_ = world()->uiStamp();
  }
  const bool under = hidden_;
  group->blocksRaycasts = !under;
  float dt = world()->time().unscaledDeltaTime;
  float step = fadeTime > 0 ? dt / fadeTime : 1;
  // Out at once (it must not show through the HUD for a frame), back in with a fade.
  group->alpha = under ? 0.0f : std::min(1.0f, group->alpha + step);
}

void HideUnderControls::Reflect(Reflector& r) {
  r.Field("controls", controls);
  r.Field("fadeTime", fadeTime);
}

// ---- masks ------------------------------------------------------------------------------

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  // Rectangles that do not meet give zero width or height rather than a negative size, so testing
  // the size is enough to detect a miss.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Rect UiClipRect(const Object& object) {
  // Stands for no clipping: a box far larger than any screen, which the first mask cuts down to
  // its own rectangle.
  Rect clip{-1e9f, -1e9f, 2e9f, 2e9f};
  for (const Object* o = &object; o != nullptr; o = o->parent()) {
    if (o->HasUiPart(kUiRectMask))
      if (auto* mask = o->GetComponent<RectMask>(); mask && mask->enabled()) clip = Intersect(clip, UiScreenRect(*o));
    if (o->canvas()) break;
  }
  return clip;
}

// ---- scroll view ------------------------------------------------------------------------

namespace {

// Rubber band: the further beyond the edge, the less the content follows the finger.
float Rubber(float overStretch, float viewSize) {
  // Also keeps the division below from meeting a zero view size. The result approaches viewSize
  // but never reaches it: 200 pixels past the edge of a 400 pixel view show as about 86.
  if (viewSize <= 0) return 0;
  float sign = overStretch < 0 ? -1.0f : 1.0f;
  return (1 - 1 / (std::fabs(overStretch) * 0.55f / viewSize + 1)) * viewSize * sign;
}

}  // namespace

Object* ScrollRect::View() const { return viewport ? viewport : object(); }

// The shift in screen pixels that would bring the content back to its edge, so positive means
// right or up; zero when in bounds or when that axis does not scroll. A view spanning y 0 to 400
// with taller content whose top is at 350 gives 50.
Vec2 ScrollRect::OutOfBounds() const {
  if (!content || !View()) return {};
  Rect view = UiScreenRect(*View()), c = UiScreenRect(*content);
  Vec2 o;
  if (horizontal) {
    // Content narrower than the view rests at its left edge.
    if (c.width <= view.width || c.x > view.x)
      o.x = view.x - c.x;
    else if (c.xMax() < view.xMax())
      o.x = view.xMax() - c.xMax();
  }
  if (vertical) {
    // Content shorter than the view rests at its top.
    if (c.height <= view.height || c.yMax() < view.yMax())
      o.y = view.yMax() - c.yMax();
    else if (c.y > view.y)
      o.y = view.y - c.y;
  }
  return o;
}

void ScrollRect::MoveContent(Vec2 px) {
  if (!content || !content->parent()) return;
  auto* rt = content->GetComponent<RectTransform>();
  if (!rt) return;
  Vec2 ppu = UiPixelsPerUnit(*content->parent());
  if (!horizontal) px.x = 0;
  if (!vertical) px.y = 0;
  Vec2 at = rt->anchoredPosition();
  if (ppu.x > 0) at.x += px.x / ppu.x;
  if (ppu.y > 0) at.y += px.y / ppu.y;
  rt->SetAnchoredPosition(at);
}

void ScrollRect::BeginDrag() {
  dragging_ = true;
  // Both count from the start of the drag: dragRaw_ is how far the finger went, shown_ how far the
  // content was actually moved. Clearing the velocities stops a fling or spring in progress.
  dragRaw_ = shown_ = {};
  velocity_ = smoothVelocity_ = {};
}

void ScrollRect::Drag(Vec2 delta) {
  if (!dragging_) return;
  dragRaw_ = dragRaw_ + delta;
  // Where the content would be without rubber bands, then pulled back by the band.
  MoveContent(dragRaw_ - shown_);
  // The content now sits at the raw position, because OutOfBounds has to measure the full
  // overshoot, not the banded one. Clamped takes all of it back: raw 120 that is 20 too far ends
  // at 100. Elastic leaves the Rubber part of it showing.
  Vec2 target = dragRaw_;
  if (movementType != MovementType::Unrestricted) {
    Vec2 o = OutOfBounds();
    Rect view = UiScreenRect(*View());
    if (movementType == MovementType::Clamped) {
      target = dragRaw_ + o;
    } else {
      if (o.x != 0) target.x = dragRaw_.x + o.x - Rubber(o.x, view.width);
      if (o.y != 0) target.y = dragRaw_.y + o.y - Rubber(o.y, view.height);
    }
  }
  // Second move, from the raw position to the final one. Both happen within this call, and shown_
  // must then record the target or the next Drag would start from the wrong place.
  MoveContent(target - dragRaw_);
  float dt = world() ? world()->time().unscaledDeltaTime : 0;
  Vec2 moved = target - shown_;
  shown_ = target;
  // Velocity in pixels per second, blended over frames so that one uneven frame does not decide
  // the fling: at dt 0.02 the newest movement weighs 0.2.
  if (dt > 0) velocity_ = Lerp(velocity_, moved * (1 / dt), std::min(1.0f, dt * 10));
}

void ScrollRect::EndDrag() { dragging_ = false; }

// Moves the content while no finger holds it. Each axis settles alone, so one can spring back
// while the other still glides.
void ScrollRect::LateUpdate() {
  if (dragging_ || !content) return;
  float dt = world()->time().unscaledDeltaTime;
  if (dt <= 0) return;
  Vec2 o = OutOfBounds();
  Vec2 move;
  for (int axis = 0; axis < 2; ++axis) {
    float off = axis == 0 ? o.x : o.y;
    float& v = axis == 0 ? velocity_.x : velocity_.y;
    float& sv = axis == 0 ? smoothVelocity_.x : smoothVelocity_.y;
    float step = 0;
    if (off != 0 && movementType == MovementType::Elastic) {
      // Spring back to the edge; a fling that ran past it stops there.
      v = 0;
      float next = SmoothDamp(0, off, sv, std::max(elasticity, 0.01f), dt);
      // Snaps the last half pixel, as the damping would otherwise creep toward the edge without
      // quite arriving.
      step = std::fabs(off - next) < 0.5f ? off : next;
    } else if (off != 0 && movementType == MovementType::Clamped) {
      v = 0;
      step = off;
    } else {
      // In bounds the spring is at rest, so the next overshoot starts without leftover speed.
      sv = 0;
      if (inertia && v != 0) {
        step = v * dt;
        // Raising to dt makes the slowdown independent of frame rate: a rate of 0.1 turns 1000
        // pixels per second into 100 after one second, however many frames that took. Below 1
        // pixel per second it stops.
        v *= std::pow(decelerationRate, dt);
        if (std::fabs(v) < 1) v = 0;
      } else {
        v = 0;
      }
    }
    (axis == 0 ? move.x : move.y) = step;
  }
  if (move.x != 0 || move.y != 0) MoveContent(move);
}

// 0 is the top of the content and 1 its bottom. With content 1000 high in a 400 high view the
// range is 600, so a content top 150 above the view's top reads 0.25. Content that fits reads 0.
float ScrollRect::verticalNormalizedPosition() const {
  if (!content || !View()) return 0;
  Rect view = UiScreenRect(*View()), c = UiScreenRect(*content);
  float range = c.height - view.height;
  if (range <= 0) return 0;
  return Clamp01((view.yMax() - c.yMax()) / -range);
}

// The inverse of verticalNormalizedPosition: the content's top goes t times the range above the
// view's top. Speed is cleared so a running fling does not carry it away again.
void ScrollRect::SetVerticalNormalizedPosition(float t) {
  if (!content || !View()) return;
  Rect view = UiScreenRect(*View()), c = UiScreenRect(*content);
  float range = std::max(0.0f, c.height - view.height);
  float wantTop = view.yMax() + Clamp01(t) * range;
  MoveContent({0, wantTop - c.yMax()});
  velocity_ = {};
}

// Moves by the least amount that brings the nearer edge in, and not at all if the target is
// already inside. The top and left edges are tested first, so they win when a target sticks out on
// both sides.
void ScrollRect::ScrollIntoView(const Object& target) {
  if (!content || !View()) return;
  Rect view = UiScreenRect(*View()), r = UiScreenRect(target);
  Vec2 d;
  if (vertical) {
    if (r.yMax() > view.yMax())
      d.y = view.yMax() - r.yMax();
    else if (r.y < view.y)
      d.y = view.y - r.y;
  }
  if (horizontal) {
    if (r.x < view.x)
      d.x = view.x - r.x;
    else if (r.xMax() > view.xMax())
      d.x = view.xMax() - r.xMax();
  }
  MoveContent(d);
  velocity_ = {};
}

void ScrollRect::Reflect(Reflector& r) {
  r.Field("content", content);
  r.Field("viewport", viewport);
  r.Field("horizontal", horizontal);
  r.Field("vertical", vertical);
  r.Field("movementType", movementType);
  r.Field("elasticity", elasticity);
  r.Field("inertia", inertia);
  r.Field("decelerationRate", decelerationRate);
}

// ---- the pass ---------------------------------------------------------------------------

namespace {

// Siblings that stack by opening order go last, in that order; others keep theirs.
void Restack(Object& parent) {
  bool any = false;
  for (int i = 0; i < parent.ChildCount() && !any; ++i) any = parent.Child(i)->HasUiPart(kUiOpenOnTop);
  if (!any) return;
  thread_local std::vector<std::pair<int64_t, Object*>> stacked;  // kept: no allocation per frame
  stacked.clear();
  for (int i = 0; i < parent.ChildCount(); ++i)
    if (parent.Child(i)->HasUiPart(kUiOpenOnTop))
      if (auto* top = parent.Child(i)->GetComponent<OpenOnTop>()) stacked.push_back({top->openedAt, parent.Child(i)});
  if (stacked.empty()) return;
  // Insertion sort: stable like std::stable_sort, without its temporary buffer (a heap
  // allocation twice a frame), and these lists are a handful of panels long.
  for (size_t i = 1; i < stacked.size(); ++i)
    for (size_t j = i; j > 0 && stacked[j].first < stacked[j - 1].first; --j) std::swap(stacked[j], stacked[j - 1]);
  // Already in order at the end: leave the hierarchy untouched.
  int first = parent.ChildCount() - static_cast<int>(stacked.size());
  bool inOrder = true;
  for (size_t k = 0; k < stacked.size() && inOrder; ++k) inOrder = parent.Child(first + static_cast<int>(k)) == stacked[k].second;
  if (inOrder) return;
  for (auto& [serial, child] : stacked) child->SetAsLastSibling();
}

void LayOut(Object& o) {
  if (!o.activeSelf() || o.isDying() || !o.SubtreeMayHoldUiPart(kUiLayoutGroup | kUiOpenOnTop)) return;
  Restack(o);
  for (int i = 0; i < o.ChildCount(); ++i) LayOut(*o.Child(i));
  if (!o.HasUiPart(kUiLayoutGroup)) return;
  LayoutGroup* group = nullptr;
  for (int i = 0; i < o.ComponentCount() && !group; ++i)
    if (auto* g = o.ComponentAt(i)->As<LayoutGroup>(); g && g->enabled()) group = g;
  if (!group) return;
  auto* fitter = o.GetComponent<ContentSizeFitter>();
  auto* rt = o.GetComponent<RectTransform>();
  if (fitter && fitter->enabled() && rt && o.parent()) {
    Vec2 want = group->PreferredSize(o);
    Vec2 parentSize = UiLocalSize(*o.parent());
    Vec2 span = rt->anchorMax() - rt->anchorMin();
    Vec2 size = rt->sizeDelta();
    if (fitter->horizontalFit == FitMode::PreferredSize) size.x = want.x - span.x * parentSize.x;
    if (fitter->verticalFit == FitMode::PreferredSize) size.y = want.y - span.y * parentSize.y;
    rt->SetSizeDelta(size);
  }
  group->Arrange(o, UiLocalSize(o));
}

}  // namespace

namespace {
void CollectControls(Object& o, std::vector<UiControl>& out, bool root) {
  if (!o.activeSelf() || o.isDying()) return;
  if (!root && o.GetComponent<Canvas>()) return;  // a nested canvas comes in its own turn
  if (auto* g = o.GetComponent<CanvasGroup>(); g && g->enabled() && !g->blocksRaycasts) return;  // not for fingers
  auto add = [&](std::string_view kind, bool interactable) {
    // Only the part left visible by the masks is reported, so a button scrolled out of its view is
    // not listed and one cut in half gets the visible half.
    Rect r = Intersect(UiScreenRect(o), UiClipRect(o));
    if (r.width > 0 && r.height > 0) out.push_back({&o, kind, r, interactable});
  };
  if (auto* b = o.GetComponent<Button>(); b && b->enabled()) add("button", b->interactable);
  if (auto* s = o.GetComponent<Slider>(); s && s->enabled()) add("slider", s->interactable);
  if (auto* s = o.GetComponent<ScrollRect>(); s && s->enabled()) add("scroll", true);
  for (int i = 0; i < o.ChildCount(); ++i) CollectControls(*o.Child(i), out, false);
}
}  // namespace

std::vector<UiControl> UiShownControls(World& world) {
  std::vector<Canvas*> canvases;
  for (Canvas* canvas : world.canvases())
    if (canvas->isActiveAndEnabled() && !canvas->isDying()) canvases.push_back(canvas);
  std::sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) {
    return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->creationIndex() < b->creationIndex();
  });
  std::vector<UiControl> out;
  for (Canvas* canvas : canvases) CollectControls(*canvas->object(), out, true);
  return out;
}

namespace {
void CollectTexts(Object& o, const Canvas& canvas, std::vector<UiText>& out, bool root, float alpha) {
  if (!o.activeSelf() || o.isDying()) return;
  if (!root && o.GetComponent<Canvas>()) return;
  if (auto* g = o.GetComponent<CanvasGroup>(); g && g->enabled()) {
    alpha *= Clamp01(g->alpha);
    if (alpha <= 0.004f) return;  // as the renderer: not drawn at all
  }
  if (auto* t = o.GetComponent<Text>(); t && t->enabled() && !t->shown().empty() && t->color.a * alpha > 0) {
    Rect r = Intersect(UiScreenRect(o), UiClipRect(o));
    if (r.width > 0 && r.height > 0) {
      const float scale = canvas.ScaleFactor();  // as the renderer sizes text
      const float size = static_cast<float>(t->fontSize) * scale;
      const float least = t->bestFit ? std::min(size, static_cast<float>(std::max(1, t->minFontSize)) * scale) : size;
      out.push_back({&o, t, r, size, least});
    }
  }
  for (int i = 0; i < o.ChildCount(); ++i) CollectTexts(*o.Child(i), canvas, out, false, alpha);
}
}  // namespace

std::vector<UiText> UiShownTexts(World& world) {
  std::vector<Canvas*> canvases;
  for (Component* c : world.Components())
    if (auto* canvas = dynamic_cast<Canvas*>(c); canvas && canvas->isActiveAndEnabled() && !canvas->isDying())
      canvases.push_back(canvas);
  std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  std::vector<UiText> out;
  for (Canvas* canvas : canvases) CollectTexts(*canvas->object(), *canvas, out, true, 1);
  return out;
}

void UiLayout(World& world) {
  // Nothing the layout reads changed since the last pass began: it would place everything
  // where it is. A pass that moves something changes the stamp, so the next one runs and
  // settles what the first moved (a group sized by its parent's group).
  const UiStamp before = world.uiStamp();
  if (world.uiLayoutStamp() == before) return;
  for (int i = 0; i < world.TopLevelCount(); ++i) {
    Object* top = world.TopLevel(i);
    if (top->canvas()) LayOut(*top);
  }
  world.uiLayoutStamp() = before;
}

}  // namespace engine
