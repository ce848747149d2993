// The front end drawn for real: a scene built in code, rendered by the window's GL ES
// context under a private Xvfb, checked by the colours of the regions a player looks at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/platform/window.h"
#include "app/render/png.h"
#include "app/render/renderer.h"
#include "engine/ads/ad_network.h"
#include "engine/animation.h"
#include "engine/camera.h"
#include "engine/render_model.h"
#include "engine/object.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/buildings/building_manager.h"
#include "game/fire/fire_car_manager.h"
#include "game/buildings/fire_man_manager.h"
#include "game/core/reward_looks.h"
#include "game/roads/graph.h"
#include "kept_pictures.h"
#include "xvfb.h"

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

// The window, the world's screen and the rendered picture share this size, so a point from
// ScreenOf or UiScreenRect can be used directly as a pixel position in the bitmap.
constexpr int kW = 540, kH = 960;

// Channels run from 0 to 1, so the thresholds in the tests do not depend on the 0 to 255 bytes of
// the bitmap.
struct Rgb {
  float r, g, b;
  // The weights add up to 1, so a grey keeps its own value: (0.5, 0.5, 0.5) gives 0.5, while pure
  // red gives 0.3.
  float luma() const { return 0.3f * r + 0.59f * g + 0.11f * b; }
  // The spread of the channels relative to the brightest one: 0 for any grey, 1 when a channel is
  // empty. The camera's background (0.55, 0.8, 0.4) gives (0.8 - 0.4) / 0.8 = 0.5. Black is
  // answered separately because it would divide by zero.
  float saturation() const {
    float mx = std::max({r, g, b}), mn = std::min({r, g, b});
    return mx > 0 ? (mx - mn) / mx : 0;
  }
};

// Mean colour of a box of the picture, in screen pixels with y up (as the engine counts).
Rgb Mean(const app::render::Bitmap& b, float x0, float y0, float x1, float y1) {
  double r = 0, g = 0, bl = 0;
  int n = 0;
  // Bounds are cut to whole pixels and the upper one is left out, so a box from s - 4 to s + 4 is
  // 8 pixels on a side when it lies on the picture.
  for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y)
    for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x) {
      // Pixels off the picture are left out of both the sum and the count, so a box hanging over
      // the edge gives the mean of its visible part and is not darkened.
      if (x < 0 || y < 0 || x >= b.width || y >= b.height) continue;
      // The bitmap keeps its top row first while y counts up from the bottom: with a height of
      // 960, y = 0 reads row 959.
      const uint8_t* p = b.at(x, b.height - 1 - y);
      r += p[0], g += p[1], bl += p[2];
      ++n;
    }
  // A box wholly off the picture comes back black, which also satisfies a "darker than" check, so
  // boxes used for such checks must lie on the screen.
  if (n == 0) return {0, 0, 0};
  return {static_cast<float>(r / n / 255), static_cast<float>(g / n / 255), static_cast<float>(bl / n / 255)};
}

// Pixels of a box that pass a test.
template <class F>
int Count(const app::render::Bitmap& b, engine::Rect r, F f) {
  int n = 0;
  // The rect is x, y, width and height, unlike the two corners Mean takes. Clipping and the row
  // flip work as in Mean, so an off-screen box counts 0.
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) {
      if (x < 0 || y < 0 || x >= b.width || y >= b.height) continue;
      const uint8_t* p = b.at(x, b.height - 1 - y);
      if (f(Rgb{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f})) ++n;
    }
  return n;
}

engine::Object* UiObject(engine::World& w, const char* name, engine::Object* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
  engine::Object* o = w.Create(name, parent);
  auto* rt = o->AddComponent<engine::RectTransform>();
  rt->SetAnchors(anchor, anchor);
  rt->SetAnchoredPosition(pos);
  rt->SetSizeDelta(size);
  return o;
}

class RenderTest : public ::testing::Test {
 protected:
  // The order matters: the window needs the X display, and the renderer needs the window's GL
  // context. Each pointer is stored before its object is checked, so teardown also frees one that
  // failed to open.
  static void SetUpTestSuite() {
    xvfb_ = new Xvfb();
    ASSERT_TRUE(xvfb_->ok()) << "Xvfb did not start; scripts/deps.sh test installs it";
    window_ = new app::platform::Window();
    app::platform::WindowOptions o;
    o.width = kW;
    o.height = kH;
    ASSERT_TRUE(window_->Open(o)) << window_->error();
    renderer_ = new app::render::Renderer();
    ASSERT_TRUE(renderer_->Init(std::filesystem::path(FIRETOWN_SOURCE_DIR) / "tests/screenshot/fixture_sprites_dir"));
  }
  // Runs in the reverse order of setup, so the renderer goes while its GL context exists and the
  // window while its display does. A pointer that setup did not reach is still null, and deleting
  // it does nothing.
  static void TearDownTestSuite() {
    delete renderer_;
    delete window_;
    delete xvfb_;
  }

  void TearDown() override { kept_.WriteIfFailed(); }

  void SetUp() override {
    world_ = std::make_unique<engine::World>(1);
    world_->screen().width = kW;
    world_->screen().height = kH;
    engine::Object* cam = world_->Create("Main Camera");
    cam->SetLocalPosition({0, 20, -17});
    cam->SetLocalRotation(engine::Quat::Euler(50, 0, 0));
    camera_ = cam->AddComponent<engine::Camera>();
    camera_->orthographicSize = 11;
    camera_->backgroundColor = {0.55f, 0.8f, 0.4f, 1};

    engine::Object* street = world_->Create("Street");
    const game::BuildingState states[] = {game::BuildingState::clean, game::BuildingState::burnt, game::BuildingState::light};
    for (int i = 0; i < 3; ++i) {
      engine::Object* b = world_->Create("Building" + std::to_string(i), street);
      b->SetLocalPosition({-5.0f + 5 * i, 0, 3});
      auto* bm = b->AddComponent<game::BuildingManager>();
      bm->idBuilding = i;
      bm->buildState = states[i];
      bm->buildFire = world_->Create("Fire", b);
      world_->Create("Flame", bm->buildFire);
      bm->buildFire->SetActive(states[i] == game::BuildingState::burnt);
      buildings_[i] = bm;
    }
    // A road along the front of the street.
    engine::Object* g = world_->Create("Graph", street);
    auto* graph = g->AddComponent<game::Graph>();
    game::Node* prev = nullptr;
    for (int i = 0; i < 5; ++i) {
      engine::Object* n = world_->Create("Node" + std::to_string(i), g);
      n->SetLocalPosition({-10.0f + 5 * i, 0, -1.5f});
      auto* node = n->AddComponent<game::Node>();
      graph->m_Nodes.push_back(node);
      if (prev) {
        prev->m_Connections.push_back(node);
        node->m_Connections.push_back(prev);
      }
      prev = node;
    }
    // A truck at the burning building and a fireman spraying it.
    engine::Object* truck = world_->Create("FireCar", street);
    truck->SetLocalPosition({-2.5f, 0, -1.5f});
    truck->SetLocalRotation(engine::Quat::Euler(0, 90, 0));
    truck->AddComponent<game::FireCarManager>()->stateCar = 1;
    engine::Object* man = world_->Create("FireMan", street);
    man->SetLocalPosition({0.5f, 0, 0.3f});
    auto* fm = man->AddComponent<game::FireManManager>();
    fm->myAni = man->AddComponent<engine::Animator>();
    fm->myAni->Play("IdleWater");
    fm->buildBurnt = buildings_[1];

    engine::Object* canvasObj = world_->Create("Canvas");
    canvas_ = canvasObj->AddComponent<engine::Canvas>();
    engine::Object* top = world_->Create("TopBar", canvasObj);
    auto* rt = top->AddComponent<engine::RectTransform>();
    rt->SetAnchorMin({0, 1});
    rt->SetAnchorMax({1, 1});
    rt->SetPivot({0.5f, 1});
    rt->SetSizeDelta({0, 110});
    top->AddComponent<engine::Image>()->sprite = "Panel";
    money_ = UiObject(*world_, "Money", top, {0, 0.5f}, {200, 0}, {360, 100});
    auto* text = money_->AddComponent<engine::Text>();
    text->text = "<color=#FFD23F>$</color>12.5K";
    text->fontSize = 56;
    text->alignment = engine::TextAnchor::MiddleLeft;

    call_ = UiObject(*world_, "CallButton", canvasObj, {0.5f, 0}, {-170, 140}, {300, 120});
    call_->AddComponent<engine::Image>()->sprite = "ButtonRed";
    callButton_ = call_->AddComponent<engine::Button>();
    callButton_->onClick = [this] { ++clicks_; };
    off_ = UiObject(*world_, "OffButton", canvasObj, {0.5f, 0}, {170, 140}, {300, 120});
    off_->AddComponent<engine::Image>()->sprite = "ButtonRed";
    off_->AddComponent<engine::Button>()->interactable = false;

    radial_ = UiObject(*world_, "Radial", canvasObj, {0, 0.5f}, {110, 0}, {160, 160});
    auto* img = radial_->AddComponent<engine::Image>();
    img->color = {0.18f, 0.52f, 0.87f, 1};
    img->fillMethod = engine::FillMethod::Radial360;
    img->fillAmount = 0.25f;
    img->fillOrigin = 2;  // top, clockwise: the upper-right quarter
    bar_ = UiObject(*world_, "Bar", canvasObj, {1, 0.5f}, {-180, 0}, {300, 40});
    auto* barImg = bar_->AddComponent<engine::Image>();
    barImg->color = {0.9f, 0.3f, 0.24f, 1};
    barImg->fillMethod = engine::FillMethod::Horizontal;
    barImg->fillAmount = 0.5f;
    // The game's own code needs a whole game around it; here only their looks count, which
    // the game writes to render models.
    for (game::BuildingManager* b : buildings_) b->WriteLook();
    truck->GetComponent<game::FireCarManager>()->WriteLook();
    fm->WriteLook();
    graph->Start();
    for (engine::Component* c : world_->Components())
      if (c->object()->IsChildOf(street) && !c->As<engine::MeshModel>() && !c->As<engine::Figure>() &&
          !c->As<engine::ParticleEmitter>() && !c->As<engine::RoadNetwork>())
        c->SetEnabled(false);
    world_->Frame(1.0f / 60);
  }

  // Draws the world as it stands without advancing it. A changed text or an object switched off
  // shows in the next Draw, but injected input needs a world Frame first.
  app::render::Bitmap Draw() {
    renderer_->Render(*world_, kW, kH);
    return renderer_->ReadPixels();
  }
  // Drops the depth and keeps the pixel position, with y up as Mean and Count expect.
  Vec2 ScreenOf(Vec3 p) {
    Vec3 s = camera_->WorldToScreenPoint(p);
    return {s.x, s.y};
  }

  static Xvfb* xvfb_;
  static app::platform::Window* window_;
  static app::render::Renderer* renderer_;
  std::unique_ptr<engine::World> world_;
  engine::Camera* camera_ = nullptr;
  engine::Canvas* canvas_ = nullptr;
  game::BuildingManager* buildings_[3] = {};
  engine::Object *money_ = nullptr, *call_ = nullptr, *off_ = nullptr, *radial_ = nullptr, *bar_ = nullptr;
  engine::Button* callButton_ = nullptr;
  int clicks_ = 0;
  KeptPictures kept_{"firetown-render"};
};

Xvfb* RenderTest::xvfb_ = nullptr;
app::platform::Window* RenderTest::window_ = nullptr;
app::render::Renderer* RenderTest::renderer_ = nullptr;

TEST_F(RenderTest, BuildingsLookTheirState) {
  auto pic = Draw();
  kept_.Keep("scene.png", pic);
  // The front wall just above the door of each building.
  auto wall = [&](int i) {
    Vec2 s = ScreenOf(buildings_[i]->object()->position() + Vec3{0.9f, 1.6f, -1.6f});
    return Mean(pic, s.x - 4, s.y - 4, s.x + 4, s.y + 4);
  };
  Rgb clean = wall(0), burnt = wall(1), light = wall(2);
  EXPECT_LT(burnt.luma(), 0.35f) << "a burnt building is charred";
  EXPECT_GT(light.luma(), burnt.luma() + 0.25f);
  EXPECT_GT(light.saturation(), clean.saturation()) << "a building in business shows its colours";
  // Flames over the burning roof: bright orange pixels, none over the lit one.
  auto flames = [&](int i) {
    Vec2 s = ScreenOf(buildings_[i]->object()->position() + Vec3{0, 4.5f, 0});
    return Count(pic, {s.x - 60, s.y - 60, 120, 120}, [](Rgb c) { return c.r > 0.9f && c.g > 0.3f && c.g < 0.85f && c.b < 0.3f; });
  };
  EXPECT_GT(flames(1), 100);
  EXPECT_EQ(flames(2), 0);

  // Lit windows: the restored building has warm yellow windows, the clean one none.
  auto yellow = [&](int i) {
    Vec2 s = ScreenOf(buildings_[i]->object()->position() + Vec3{0, 2, -1.6f});
    return Count(pic, {s.x - 50, s.y - 60, 100, 120}, [](Rgb c) { return c.r > 0.95f && c.g > 0.88f && c.b > 0.35f && c.b < 0.75f; });
  };
  EXPECT_GT(yellow(2), 40);
  EXPECT_EQ(yellow(0), 0);
  buildings_[0]->buildState = game::BuildingState::light;
  buildings_[0]->WriteLook();
  pic = Draw();
  EXPECT_GT(yellow(0), 40) << "turning light lights the windows";
}

TEST_F(RenderTest, UiTextFillsAndButtonFaces) {
  auto pic = Draw();
  kept_.Keep("ui.png", pic);
  // The money text: white and gold glyph pixels over the dark panel.
  engine::Rect money = engine::UiScreenRect(*money_);
  int white = Count(pic, money, [](Rgb c) { return c.luma() > 0.85f; });
  int gold = Count(pic, money, [](Rgb c) { return c.r > 0.85f && c.g > 0.7f && c.b < 0.4f; });
  EXPECT_GT(white, 300) << "the digits are drawn";
  EXPECT_GT(gold, 60) << "the <color> markup colours the dollar sign";
  // Changing the text changes the picture.
  money_->GetComponent<engine::Text>()->text = "$99.9M and more";
  auto pic2 = Draw();
  EXPECT_NE(Count(pic2, money, [](Rgb c) { return c.luma() > 0.85f; }), white);

  // Radial fill of a quarter from the top, clockwise: only the upper-right quarter.
  engine::Rect r = engine::UiScreenRect(*radial_);
  auto blue = [](Rgb c) { return c.b > 0.75f && c.r < 0.35f; };
  float hw = r.width / 2, hh = r.height / 2;
  EXPECT_GT(Count(pic, {r.x + hw + 5, r.y + hh + 5, hw - 10, hh - 10}, blue), 0.9 * (hw - 10) * (hh - 10));
  EXPECT_EQ(Count(pic, {r.x + 5, r.y + hh + 5, hw - 10, hh - 10}, blue), 0);
  EXPECT_EQ(Count(pic, {r.x + 5, r.y + 5, r.width - 10, hh - 10}, blue), 0);
  // Horizontal fill of a half from the left.
  engine::Rect b = engine::UiScreenRect(*bar_);
  auto red = [](Rgb c) { return c.r > 0.8f && c.g < 0.45f; };
  EXPECT_GT(Count(pic, {b.x + 4, b.y + 4, b.width / 2 - 8, b.height - 8}, red), 0.95 * (b.width / 2 - 8) * (b.height - 8));
  EXPECT_EQ(Count(pic, {b.center().x + 4, b.y + 4, b.width / 2 - 8, b.height - 8}, red), 0);

  // An interactable button is in colour; a disabled one is greyed out.
  engine::Rect on = engine::UiScreenRect(*call_), off = engine::UiScreenRect(*off_);
  Rgb onColour = Mean(pic, on.center().x - 20, on.center().y - 10, on.center().x + 20, on.center().y + 10);
  Rgb offColour = Mean(pic, off.center().x - 20, off.center().y - 10, off.center().x + 20, off.center().y + 10);
  EXPECT_GT(onColour.saturation(), 0.6f);
  EXPECT_LT(offColour.saturation(), onColour.saturation() - 0.3f);
}

TEST_F(RenderTest, MouseDrivesTheGameThroughTheWindow) {
  window_->SetScreenSize(kW, kH);
  // The window outlives this test's world, so it is given the injector here and must let go of it
  // at the end, before the world is destroyed.
  window_->SetInput(&world_->injector());
  Vec2 at = engine::UiScreenRect(*call_).center();
  window_->InjectMouse(at, 0, true);
  // Injected events reach the world's input when a frame runs, so each injection is followed by a
  // Frame before its effect is checked.
  world_->Frame(1.0f / 60);
  ASSERT_EQ(world_->input().touchCount(), 1) << "the left button is one finger";
  EXPECT_TRUE(callButton_->pressed());
  // Drawn between press and release, while the button is still held; the picture after the release
  // serves as the reference.
  auto pressed = Draw();
  Rgb pressedColour = Mean(pressed, at.x - 20, at.y - 10, at.x + 20, at.y + 10);
  window_->InjectMouse(at, 0, false);
  world_->Frame(1.0f / 60);
  EXPECT_EQ(clicks_, 1) << "press and release on the button clicks it";
  auto released = Draw();
  Rgb releasedColour = Mean(released, at.x - 20, at.y - 10, at.x + 20, at.y + 10);
  EXPECT_LT(pressedColour.luma(), releasedColour.luma() - 0.05f) << "a pressed button looks pressed";

  // The wheel pinches: two fingers land, spread apart on a notch up, and lift when it rests.
  Vec2 mid{kW / 2.0f, kH / 2.0f};
  window_->InjectScroll(mid, 1);
  world_->Frame(1.0f / 60);
  ASSERT_EQ(world_->input().touchCount(), 2);
  // The fingers are compared by their horizontal distance, so this check relies on the pinch
  // spreading sideways.
  float before = std::fabs(world_->input().GetTouch(1).position.x - world_->input().GetTouch(0).position.x);
  window_->InjectScroll(mid, 2);
  window_->StepGestures();
  world_->Frame(1.0f / 60);
  float after = std::fabs(world_->input().GetTouch(1).position.x - world_->input().GetTouch(0).position.x);
  EXPECT_GT(after, before);
  // Twelve steps of 1/60 s give the gesture 0.2 s without a new notch, in which both fingers must
  // lift.
  for (int i = 0; i < 12; ++i) {
    window_->StepGestures();
    world_->Frame(1.0f / 60);
  }
  EXPECT_EQ(world_->input().touchCount(), 0);
  window_->SetInput(nullptr);
}

TEST_F(RenderTest, TextPlacedInTheWorldShowsWhereItStands) {
  // The earn-money effect is a copy of a template put in the world, not on a canvas.
  engine::Object* effect = world_->Create("EffectEarnMoney");
  effect->SetLocalPosition({0, 1, -6});
  auto* t = effect->AddComponent<engine::Text>();
  t->text = "+$1.5K";
  t->fontSize = 60;
  t->color = {1, 1, 0.2f, 1};
  Vec2 at = ScreenOf(effect->position());
  auto yellowText = [](Rgb c) { return c.r > 0.9f && c.g > 0.9f && c.b < 0.35f; };
  auto pic = Draw();
  EXPECT_GT(Count(pic, {at.x - 110, at.y - 35, 220, 70}, yellowText), 200);
  effect->SetActive(false);
  EXPECT_EQ(Count(Draw(), {at.x - 110, at.y - 35, 220, 70}, yellowText), 0);
}

// The reward looks: a ready button glows and a greyed one does not; a counter shows its
// counting figure while its text keeps the true one; coins fly while their burst lasts.
TEST_F(RenderTest, RewardLooksGlowCountAndFly) {
  auto bandAbove = [](engine::Object* o) {
    engine::Rect r = engine::UiScreenRect(*o);
    return engine::Rect{r.x + 20, r.yMax() + 4, r.width - 40, 14};
  };
  auto before = Draw();
  for (engine::Object* o : {call_, off_}) {
    auto* glow = o->AddComponent<engine::UiPulse>();
    glow->color = {1, 0.9f, 0.2f, 1};
  }
  auto glowing = Draw();
  auto lum = [](const app::render::Bitmap& b, engine::Rect r) { return Mean(b, r.x, r.y, r.xMax(), r.yMax()).luma(); };
  EXPECT_GT(lum(glowing, bandAbove(call_)), lum(before, bandAbove(call_)) + 0.05f) << "the ready button glows";
  EXPECT_NEAR(lum(glowing, bandAbove(off_)), lum(before, bandAbove(off_)), 0.01f) << "a greyed one waits quietly";

  auto* money = money_->GetComponent<engine::Text>();
  const engine::Rect moneyRect = engine::UiScreenRect(*money_);
  money->displayText = "$3.1K";
  auto counting = Draw();
  money->displayText.clear();
  auto settled = Draw();
  int differ = 0;
  for (int y = static_cast<int>(moneyRect.y); y < static_cast<int>(moneyRect.yMax()); ++y)
    for (int x = static_cast<int>(moneyRect.x); x < static_cast<int>(moneyRect.xMax()); ++x) {
      const uint8_t *p = counting.at(x, kH - 1 - y), *q = settled.at(x, kH - 1 - y);
      differ += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 90;
    }
  EXPECT_GT(differ, 200) << "the counting figure is what shows";
  EXPECT_EQ(money->text, "<color=#FFD23F>$</color>12.5K");

  // Coins from the middle of the screen into the money counter.
  auto gold = [](Rgb c) { return c.r > 0.9f && c.g > 0.7f && c.g < 0.9f && c.b < 0.4f; };
  const engine::Rect middle{kW * 0.15f, kH * 0.3f, kW * 0.7f, kH * 0.55f};
  const int quiet = Count(settled, middle, gold);
  game::ShowCoinBurst(*world_, {kW / 2.0f, kH / 2.0f}, money, "+$40");
  for (int i = 0; i < 30; ++i) world_->Frame(1.0f / 60);
  EXPECT_GT(Count(Draw(), middle, gold), quiet + 300) << "coins on their way";
  for (int i = 0; i < 60; ++i) world_->Frame(1.0f / 60);
  EXPECT_EQ(world_->Find("CoinBurst"), nullptr) << "the burst removes itself when it has landed";
  EXPECT_LE(Count(Draw(), middle, gold), quiet + 10);
}

TEST_F(RenderTest, ACutOutOverlayLeavesItsMaskAHole) {
  auto before = Draw();
  // The guide's overlay: a dark full-screen cut-out image under a mask that marks the hole.
  engine::Object* mask = UiObject(*world_, "Mask", canvas_->object(), {0.5f, 0.5f}, {0, 0}, {200, 200});
  // Magenta is far from the scene's colours, so a mask that was drawn by mistake would shift the
  // mean inside the hole.
  mask->AddComponent<engine::Image>()->color = {1, 0, 1, 1};
  // A child of the mask, yet at 2000 by 3000 much larger than the 540 by 960 screen, so the
  // dimming reaches the corner sampled at the end.
  engine::Object* overlay = UiObject(*world_, "Overlay", mask, {0.5f, 0.5f}, {0, 0}, {2000, 3000});
  auto* dark = overlay->AddComponent<engine::Image>();
  // Black at 0.8 opacity leaves about a fifth of the brightness, well inside the limit of 0.4
  // checked below.
  dark->color = {0, 0, 0, 0.8f};
  dark->stencilComparison = 6;
  auto after = Draw();
  engine::Rect hole = engine::UiScreenRect(*mask);
  auto inside = [&](const app::render::Bitmap& p) { return Mean(p, hole.x + 3, hole.y + 3, hole.xMax() - 3, hole.yMax() - 3); };
  EXPECT_NEAR(inside(after).luma(), inside(before).luma(), 0.01f) << "the hole shows the game as it is, without the mask";
  EXPECT_LT(Mean(after, 0, 0, 100, 100).luma(), Mean(before, 0, 0, 100, 100).luma() * 0.4f) << "everything else is dimmed";
}

TEST_F(RenderTest, AnAdOnShowCoversTheGameAndShowsItsCloseBox) {
  auto before = Draw();
  engine::LocalAdNetwork network({.loadSeconds = 0, .interstitialSeconds = 1});
  world_->SetAds(&network);
  auto ad = network.CreateInterstitial("inter");
  ad->LoadAd(engine::AdRequest{});
  // With a load time of 0, a tick of no length is enough to finish the load. It must come between
  // LoadAd and Show, so that there is an ad to show.
  network.Tick(0);
  ad->Show();
  ASSERT_TRUE(network.overlay().showing);
  const engine::Rect close = engine::LocalAdNetwork::CloseButtonRect(world_->screen());
  // Takes the mean over the whole box less a 4 pixel rim, so a mark drawn on the box is averaged
  // in; the limits are loose enough for that.
  auto closeRed = [&](const app::render::Bitmap& p) {
    Rgb c = Mean(p, close.x + 4, close.y + 4, close.xMax() - 4, close.yMax() - 4);
    return c.r > 0.6f && c.g < 0.45f;
  };
  auto during = Draw();
  EXPECT_LT(Mean(during, 0, 0, kW, kH / 3.0f).luma(), 0.2f) << "the ad covers the game";
  EXPECT_GT(Mean(before, 0, 0, kW, kH / 3.0f).luma(), 0.3f);
  EXPECT_FALSE(closeRed(during)) << "an interstitial's close box is grey during its countdown";
  // 1.1 s runs past the 1 s countdown set above, so the box turns red and CloseOverlay can
  // succeed.
  network.Tick(1.1f);
  EXPECT_TRUE(closeRed(Draw())) << "and red once it can be closed";
  ASSERT_TRUE(network.CloseOverlay());
  EXPECT_NEAR(Mean(Draw(), 0, 0, kW, kH / 3.0f).luma(), Mean(before, 0, 0, kW, kH / 3.0f).luma(), 0.02f);
  // The network is a local of this test and is destroyed before the fixture's world, so the world
  // must not keep its pointer.
  world_->SetAds(nullptr);
}

TEST_F(RenderTest, RotatedImagesTurnAndSlidersShowTheirValue) {
  // A wide bar turned a quarter turn stands upright (the spin wheel turns this way).
  engine::Object* bar = UiObject(*world_, "Turned", canvas_->object(), {0.5f, 0.5f}, {0, 200}, {300, 40});
  bar->AddComponent<engine::Image>()->color = {1, 0, 1, 1};
  bar->SetLocalRotation(engine::Quat::Euler(0, 0, 90));
  engine::Object* zoom = UiObject(*world_, "Zoom", canvas_->object(), {0.5f, 0.5f}, {0, -250}, {400, 30});
  zoom->AddComponent<engine::Image>()->color = {0.1f, 0.1f, 0.1f, 1};
  auto* slider = zoom->AddComponent<engine::Slider>();
  slider->SetValueWithoutNotify(0.25f);
  auto pic = Draw();
  engine::Rect r = engine::UiScreenRect(*bar);
  Vec2 c = r.center();
  auto magenta = [](Rgb p) { return p.r > 0.9f && p.g < 0.1f && p.b > 0.9f; };
  float along = r.width * 0.4f, across = r.height * 0.3f;
  EXPECT_GT(Count(pic, {c.x - across, c.y - along, 2 * across, 2 * along}, magenta), 0.95f * 4 * across * along) << "upright";
  EXPECT_EQ(Count(pic, {c.x + r.height, c.y - across, along - r.height, 2 * across}, magenta), 0) << "not lying flat";
  // The slider's fill runs from its left end to its value; the track shows beyond it.
  engine::Rect z = engine::UiScreenRect(*zoom);
  auto gold = [](Rgb p) { return p.r > 0.9f && p.g > 0.7f && p.b < 0.3f; };
  EXPECT_GT(Count(pic, {z.x + 2, z.y + 12, z.width * 0.2f, z.height - 24}, gold), 0.9f * z.width * 0.2f * (z.height - 24));
  EXPECT_EQ(Count(pic, {z.x + z.width * 0.45f, z.y + 2, z.width * 0.5f, z.height - 4}, gold), 0);
}

TEST_F(RenderTest, AFrameIsAFewBatchedDrawCalls) {
  renderer_->SetPlainShader(false);
  Draw();
  // Ground, roads, boxes and billboards in two world passes and the UI in one, from one atlas.
  EXPECT_LE(renderer_->stats().drawCalls, 4);
  renderer_->SetPlainShader(true);
  Draw();
  const auto& s = renderer_->stats();
  // The UI is cut where text or a greyed picture meets plain pictures (money text, the
  // disabled button): still a handful.
  EXPECT_GT(s.drawCalls, 4);
  EXPECT_LE(s.drawCalls, 10);
  EXPECT_EQ(s.world.buildings, 3);
  EXPECT_EQ(s.world.firemen, 1);
  EXPECT_GT(s.triangles, 500);
}

// The plain shader is the all-modes shader's texture x colour: the same pixels whichever
// draws them (text, greyed and plain pictures, world boxes, shadows and flames in view).
TEST_F(RenderTest, ThePlainShaderDrawsWhatTheFullOneDraws) {
  renderer_->SetPlainShader(false);
  app::render::Bitmap full = Draw();
  renderer_->SetPlainShader(true);
  app::render::Bitmap plain = Draw();
  ASSERT_EQ(full.width, plain.width);
  ASSERT_EQ(full.height, plain.height);
  size_t differing = 0;
  for (size_t i = 0; i < full.pixels.size(); ++i) differing += full.pixels[i] != plain.pixels[i];
  EXPECT_EQ(differing, 0u);
}

// Straight into the window (what a player's frame does when the picture fills the window)
// draws what the offscreen picture holds: its depth, blending and UI pass work there too.
TEST_F(RenderTest, TheWindowGetsTheSamePictureDrawnStraightIntoIt) {
  app::render::Bitmap offscreen = Draw();
  int fw = 0, fh = 0;
  window_->FramebufferSize(fw, fh);
  ASSERT_EQ(fw, kW);
  ASSERT_EQ(fh, kH);
  ASSERT_TRUE(renderer_->CanDrawIntoWindow());
  renderer_->Render(*world_, kW, kH, 0, 0, app::render::Renderer::Output::window);
  app::render::Bitmap direct = renderer_->ReadPixels();
  ASSERT_EQ(direct.width, offscreen.width);
  ASSERT_EQ(direct.height, offscreen.height);
  // The window's framebuffer has a format of its own, and the driver's blending may round a
  // see-through edge one step apart in it: nothing more.
  size_t differing = 0, far = 0;
  for (size_t i = 0; i < direct.pixels.size(); ++i) {
    const int d = std::abs(direct.pixels[i] - offscreen.pixels[i]);
    differing += d != 0;
    far += d > 1;
  }
  EXPECT_EQ(far, 0u);
  EXPECT_LT(differing, direct.pixels.size() / 10000);
}

}  // namespace
