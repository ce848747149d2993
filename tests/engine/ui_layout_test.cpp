// UI layout: the canvas scaler's match modes, the safe area, layout groups and fitters,
// masks, scroll views driven by a finger, and panels stacked by opening order.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui.h"
#include "engine/ui_layout.h"
#include "engine/world.h"

using namespace engine;

namespace {

struct Clicks : Behaviour<Clicks> {
  std::vector<std::string> seen;
  Clicks() {
    for (const char* n : {"A", "B", "C", "D", "E", "F"}) RegisterCall(n, [n](Component& self) { static_cast<Clicks&>(self).seen.push_back(n); });
  }
};

struct LayoutFixture : ::testing::Test {
  World world;
  Object* canvas = nullptr;
  Clicks* clicks = nullptr;

  void Screen(int w, int h) {
    world.screen().width = w;
    world.screen().height = h;
  }
  Object* Rect(const char* name, Object* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pos, Vec2 size,
               Vec2 pivot = {0.5f, 0.5f}) {
    Object* o = world.Create(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax), rt->SetPivot(pivot);
    rt->SetAnchoredPosition(pos), rt->SetSizeDelta(size);
    return o;
  }
  Object* Row(const char* name, Object* parent, Vec2 size, const char* call) {
    Object* o = Rect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    o->AddComponent<Image>();
    auto* b = o->AddComponent<Button>();
    b->handlers.push_back({clicks, call});
    return o;
  }
  void SetUp() override {
    Screen(720, 1280);
    canvas = world.Create("Canvas");
    auto* c = canvas->AddComponent<Canvas>();
    c->screenMatchMode = ScreenMatchMode::Expand;
    clicks = world.Create("Handlers")->AddComponent<Clicks>();
  }
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) world.Frame(1 / 60.0f);
  }
};

TEST_F(LayoutFixture, ExpandKeepsTheReferenceOnEveryScreenAndAnchorsStickToEdges) {
  auto* c = canvas->GetComponent<Canvas>();
  Object* corner = Rect("Corner", canvas, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {1, 1});
  Object* bar = Rect("Bar", canvas, {0, 0}, {1, 0}, {0, 0}, {0, 80}, {0.5f, 0});
  struct Case {
    int w, h;
    float scale;
    Vec2 canvasSize;
  };
  for (Case k : {Case{720, 1280, 1, {720, 1280}}, Case{390, 844, 390 / 720.0f, {720, 844 * 720 / 390.0f}},
                 Case{768, 1024, 0.8f, {960, 1280}}, Case{1280, 720, 0.5625f, {1280 / 0.5625f, 1280}}}) {
    Screen(k.w, k.h);
    EXPECT_NEAR(c->ScaleFactor(), k.scale, 1e-4f) << k.w << "x" << k.h;
    EXPECT_NEAR(c->size().x, k.canvasSize.x, 0.05f);
    EXPECT_NEAR(c->size().y, k.canvasSize.y, 0.05f);
    // The corner box keeps its distance from the upper-right corner in canvas units.
    engine::Rect r = UiCanvasRect(*corner);
    EXPECT_NEAR(r.xMax(), c->size().x - 10, 0.05f);
    EXPECT_NEAR(r.yMax(), c->size().y - 10, 0.05f);
    EXPECT_NEAR(UiCanvasRect(*bar).width, c->size().x, 0.05f);
  }
  c->screenMatchMode = ScreenMatchMode::Shrink;
  Screen(768, 1024);
  EXPECT_NEAR(c->ScaleFactor(), 768 / 720.0f, 1e-4f);
}

TEST_F(LayoutFixture, SafeAreaKeepsItsObjectClearOfInsetsAndBanners) {
  Screen(390, 844);
  world.screen().safeTop = 47;
  world.screen().safeBottom = 34;
  world.screen().safeLeft = 10;
  Object* hud = world.Create("HUD", canvas);
  hud->AddComponent<SafeArea>();
  Object* top = Rect("Top", hud, {0, 1}, {1, 1}, {0, 0}, {0, 100}, {0.5f, 1});
  engine::Rect px = UiScreenRect(*hud);
  EXPECT_NEAR(px.x, 10, 0.01f);
  EXPECT_NEAR(px.y, 34, 0.01f);
  EXPECT_NEAR(px.yMax(), 844 - 47, 0.01f);
  EXPECT_NEAR(px.xMax(), 390, 0.01f);
  EXPECT_NEAR(UiScreenRect(*top).yMax(), 844 - 47, 0.01f);
  // Insets larger than the screen leave an empty area, never a negative one.
  world.screen().safeTop = 2000;
  EXPECT_EQ(UiScreenRect(*hud).height, 0);
}

TEST_F(LayoutFixture, GroupsPlaceActiveChildrenWithPaddingSpacingAndAlignment) {
  Object* list = Rect("List", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 600});
  auto* v = list->AddComponent<VerticalLayoutGroup>();
  v->paddingTop = 10, v->paddingLeft = 20, v->spacing = 5;
  v->childAlignment = TextAnchor::UpperCenter;
  Object* a = Row("A", list, {200, 100}, "A");
  Object* hidden = Row("Hidden", list, {200, 100}, "B");
  hidden->SetActive(false);
  Object* b = Row("B", list, {300, 50}, "B");
  Frames();
  engine::Rect L = UiCanvasRect(*list), ra = UiCanvasRect(*a), rb = UiCanvasRect(*b);
  EXPECT_NEAR(ra.yMax(), L.yMax() - 10, 0.01f);
  EXPECT_NEAR(rb.yMax(), ra.y - 5, 0.01f);  // the inactive row takes no room
  EXPECT_NEAR(ra.center().x, L.x + 20 + 190, 0.01f);
  EXPECT_NEAR(rb.width, 300, 0.01f);

  // A copy made under the group gets a place of its own; a fitter grows the group.
  Object* copy = world.Instantiate(*a, list);
  list->AddComponent<ContentSizeFitter>();
  Frames();
  EXPECT_NEAR(UiCanvasRect(*copy).yMax(), UiCanvasRect(*b).y - 5, 0.01f);
  EXPECT_NEAR(UiCanvasRect(*list).height, 10 + 100 + 5 + 50 + 5 + 100, 0.01f);

  // Horizontal, centred, children sized to the group's height.
  Object* row = Rect("Row", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {700, 300});
  auto* h = row->AddComponent<HorizontalLayoutGroup>();
  h->spacing = 20, h->childAlignment = TextAnchor::MiddleCenter, h->childControlHeight = true;
  Object* c1 = Row("C1", row, {200, 10}, "C");
  Object* c2 = Row("C2", row, {200, 10}, "D");
  Frames();
  engine::Rect R = UiCanvasRect(*row);
  EXPECT_NEAR(UiCanvasRect(*c1).x, R.x + (700 - 420) / 2.0f, 0.01f);
  EXPECT_NEAR(UiCanvasRect(*c2).x, UiCanvasRect(*c1).xMax() + 20, 0.01f);
  EXPECT_NEAR(UiCanvasRect(*c2).height, 300, 0.01f);
  // Rows and columns share one routine: each axis keeps its own alignment and size control.
  h->childControlHeight = false, h->childAlignment = TextAnchor::LowerRight, h->paddingBottom = 7;
  for (Object* c : {c1, c2}) c->GetComponent<RectTransform>()->SetSizeDelta({200, 10});  // control wrote 300
  v->childControlWidth = true, v->childAlignment = TextAnchor::LowerLeft;
  list->GetComponent<ContentSizeFitter>()->SetEnabled(false);
  list->GetComponent<RectTransform>()->SetSizeDelta({400, 600});
  Frames();
  R = UiCanvasRect(*row);
  EXPECT_NEAR(UiCanvasRect(*c2).xMax(), R.xMax(), 0.01f);
  EXPECT_NEAR(UiCanvasRect(*c1).y, R.y + 7, 0.01f);
  EXPECT_NEAR(UiCanvasRect(*c1).height, 10, 0.01f);
  L = UiCanvasRect(*list);
  EXPECT_NEAR(UiCanvasRect(*b).width, 400 - 20, 0.01f);
  EXPECT_NEAR(UiCanvasRect(*copy).y, L.y, 0.01f);

  // Grid: three columns fit 340 units of 100-unit cells with 10 between; the fourth wraps.
  Object* grid = Rect("Grid", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {320, 400});
  auto* g = grid->AddComponent<GridLayoutGroup>();
  g->cellSize = {100, 80}, g->spacing = {10, 10};
  std::vector<Object*> cells;
  for (int i = 0; i < 4; ++i) cells.push_back(Row("Cell", grid, {1, 1}, "E"));
  Frames();
  engine::Rect G = UiCanvasRect(*grid);
  EXPECT_NEAR(UiCanvasRect(*cells[2]).xMax(), G.xMax(), 0.01f);
  EXPECT_NEAR(UiCanvasRect(*cells[3]).x, G.x, 0.01f);
  EXPECT_NEAR(UiCanvasRect(*cells[3]).yMax(), G.yMax() - 90, 0.01f);
  EXPECT_NEAR(UiCanvasRect(*cells[3]).width, 100, 0.01f);
}

// A 300-unit viewport with a mask over a content column of ten 100-unit rows.
struct ScrollFixture : LayoutFixture {
  Object* view = nullptr;
  Object* content = nullptr;
  ScrollRect* scroll = nullptr;
  std::vector<Object*> rows;
  void SetUp() override {
    LayoutFixture::SetUp();
    view = Rect("View", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300});
    view->AddComponent<Image>();
    view->AddComponent<RectMask>();
    content = Rect("Content", view, {0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1});
    content->AddComponent<VerticalLayoutGroup>();
    content->AddComponent<ContentSizeFitter>();
    scroll = view->AddComponent<ScrollRect>();
    scroll->content = content;
    static const char* names[] = {"A", "B", "C", "D", "E", "F"};
    for (int i = 0; i < 10; ++i) rows.push_back(Row("Row", content, {400, 100}, names[i % 6]));
    Frames(2);
  }
  void Drag(Vec2 from, Vec2 to, int frames) {
    world.injector().TouchBegin(0, from);
    Frames();
    for (int i = 1; i <= frames; ++i) {
      world.injector().TouchMove(0, from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
      Frames();
    }
    world.injector().TouchEnd(0, to);
    Frames();
  }
  void Tap(Vec2 at) {
    world.injector().TouchBegin(0, at);
    Frames();
    world.injector().TouchEnd(0, at);
    Frames();
  }
};

TEST_F(ScrollFixture, MaskHidesRowsOutsideTheViewFromTaps) {
  engine::Rect v = UiScreenRect(*view);
  engine::Rect fourth = UiScreenRect(*rows[3]);
  ASSERT_LT(fourth.yMax(), v.y + 0.01f);  // below the window
  EXPECT_NE(UiRaycast(world, fourth.center()), rows[3]);
  EXPECT_EQ(UiClipRect(*rows[3]).height, v.height);
  Tap(UiScreenRect(*rows[0]).center());
  EXPECT_EQ(clicks->seen, std::vector<std::string>{"A"});
}

TEST_F(ScrollFixture, ADragScrollsWithoutClickingAndTheContentStaysInBounds) {
  engine::Rect v = UiScreenRect(*view);
  // Drag up by two rows: no click, rows 2..4 now show.
  Drag({v.center().x, v.y + 50}, {v.center().x, v.y + 250}, 20);
  EXPECT_TRUE(clicks->seen.empty());
  Frames(120);  // any fling has ended
  float moved = UiScreenRect(*rows[0]).yMax() - v.yMax();
  EXPECT_GE(moved, 200 - 1);  // the fling carries it on past the finger
  EXPECT_LE(moved, 700 + 0.6f);
  // The row now at the top of the window takes the tap.
  int top = static_cast<int>(std::ceil(moved / 100 - 0.01f));
  Tap(UiScreenRect(*rows[top]).center());
  EXPECT_EQ(clicks->seen, std::vector<std::string>{std::string(1, static_cast<char>('A' + top % 6))});

  // A hard pull past the top stretches less than the finger moved and springs back.
  float before = UiScreenRect(*content).yMax();
  world.injector().TouchBegin(0, {v.center().x, v.y + 10});
  Frames();
  for (int i = 1; i <= 10; ++i) {
    world.injector().TouchMove(0, {v.center().x, v.y + 10 - 80.0f * static_cast<float>(i)});
    Frames();
  }
  float pulled = UiScreenRect(*content).yMax() - v.yMax();
  EXPECT_LT(pulled, 0);               // beyond the top edge...
  EXPECT_GT(pulled, -(800 - moved));  // ...but by less than the finger
  world.injector().TouchEnd(0, {v.center().x, v.y - 790});
  Frames(90);
  EXPECT_NEAR(UiScreenRect(*content).yMax(), v.yMax(), 0.6f);
  EXPECT_NE(before, UiScreenRect(*content).yMax());

  // A fling far past the bottom comes to rest with the last row at the window's bottom.
  Drag({v.center().x, v.y + 10}, {v.center().x, v.yMax() - 10}, 3);
  Frames(240);
  EXPECT_NEAR(UiScreenRect(*rows[9]).y, v.y, 0.6f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-3f);
  scroll->ScrollIntoView(*rows[1]);
  EXPECT_NEAR(UiScreenRect(*rows[1]).yMax(), v.yMax(), 0.01f);
}

TEST_F(LayoutFixture, APanelOpenedLaterIsOnTopWhateverTheContentOrder) {
  Object* panels = Rect("Panels", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  Object* later = Row("ContentSecond", panels, {400, 400}, "B");  // drawn over the first by content order
  Object* first = Row("ContentFirst", panels, {400, 400}, "A");
  first->SetSiblingIndex(0);
  for (Object* p : {first, later}) {
    p->AddComponent<OpenOnTop>();
    p->SetActive(false);
  }
  Frames();
  first->SetActive(true);
  Frames();
  later->SetActive(true);
  Frames();
  Vec2 centre = UiScreenRect(*first).center();
  EXPECT_EQ(UiRaycast(world, centre), later);
  // Now the first one is opened again over it.
  first->SetActive(false);
  first->SetActive(true);
  Frames();
  EXPECT_EQ(UiRaycast(world, centre), first);

  world.injector().TouchBegin(0, centre);
  Frames();
  world.injector().TouchEnd(0, centre);
  Frames();
  EXPECT_EQ(clicks->seen, std::vector<std::string>{"A"});
}

}  // namespace
