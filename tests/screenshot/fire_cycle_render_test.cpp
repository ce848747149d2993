// One fire with the game's own code, drawn by the real renderer in the window's context
// after every step: a clean building is set on fire from its label, firemen arrive and
// spray, the countdown runs out, the building lights up, and collecting its income changes
// the money text. The pictures are checked where a player would look.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/platform/window.h"
#include "app/render/renderer.h"
#include "kept_pictures.h"
#include "support/town_builder.h"
#include "xvfb.h"

namespace {

using namespace testtown;
using engine::Vec3;

struct Rgb {
  float r, g, b;
};

template <class F>
int Count(const app::render::Bitmap& b, engine::Rect r, F f) {
  int n = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) {
      if (x < 0 || y < 0 || x >= b.width || y >= b.height) continue;
      const uint8_t* p = b.at(x, b.height - 1 - y);
      if (f(Rgb{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f})) ++n;
    }
  return n;
}

// Orange of the flames (the confetti that follows a fire out is other colours).
bool Flame(Rgb c) { return c.r > 0.9f && c.g > 0.3f && c.g < 0.75f && c.b < 0.25f; }
bool LitWindow(Rgb c) { return c.r > 0.95f && c.g > 0.88f && c.b > 0.35f && c.b < 0.75f; }
bool Charred(Rgb c) { return c.r < 0.35f && c.g < 0.3f && c.b < 0.3f; }
bool White(Rgb c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; }

// The town's label and panel buttons as content makes them: an image to press on and a
// button bound to the game's handler, on top of their siblings.
void Clickable(engine::Object* o, engine::Component& target, const char* call, engine::Color colour) {
  o->AddComponent<engine::Image>()->color = colour;
  auto* button = o->AddComponent<engine::Button>();
  button->onClick = [&target, call] { target.SendCall(call); };
  o->SetAsLastSibling();
}

TEST(FireCycleRender, BurntThenLitThenTheMoneyTextChanges) {
  Xvfb xvfb;
  ASSERT_TRUE(xvfb.ok()) << "Xvfb did not start; scripts/deps.sh test installs it";
  app::platform::Window window;
  app::platform::WindowOptions wo;
  wo.width = 360;
  wo.height = 640;
  ASSERT_TRUE(window.Open(wo)) << window.error();
  app::render::Renderer renderer;
  ASSERT_TRUE(renderer.Init(std::filesystem::path(FIRETOWN_SOURCE_DIR) / "tests/screenshot/fixture_sprites_dir"));

  engine::MemoryStore store;
  TownBuilder options = ShopStreet(store);
  options.Buildings(2, 4);
  Town town(options);
  const int W = 540, H = 960;
  town.world.screen().width = W;
  town.world.screen().height = H;
  // Look at the street from the front and above, as the game's camera does.
  engine::Object* cam = town.camera->object();
  cam->SetLocalPosition({0, 20, -17});
  cam->SetLocalRotation(engine::Quat::Euler(50, 0, 0));
  town.camera->orthographicSize = 7;
  // The wallet's text along the top of the screen.
  engine::Object* moneyObject = town.gm->textTotalMoney->object();
  auto* rt = moneyObject->AddComponent<engine::RectTransform>();
  rt->SetAnchorMin({0, 1});
  rt->SetAnchorMax({1, 1});
  rt->SetPivot({0.5f, 1});
  rt->SetSizeDelta({0, 120});
  town.gm->textTotalMoney->fontSize = 64;
  Clickable(town.label(0).butFire, town.label(0), "ButFire", {0.2f, 0.45f, 0.9f, 1});
  Clickable(town.label(0).butEarn, town.label(0), "ButEarn", {0.3f, 0.8f, 0.3f, 1});
  town.Frame();
  // Presses go in through the window's mouse handling, like a player's.
  window.SetScreenSize(W, H);
  window.SetInput(&town.world.injector());
  auto click = [&](engine::Object* o) {
    ASSERT_TRUE(o->activeInHierarchy()) << o->Path() << " is not shown";
    engine::Vec2 at = engine::UiScreenRect(*o).center();
    ASSERT_EQ(engine::UiHitTest(town.world, at), o->GetComponent<engine::Button>()) << o->Path() << " is covered";
    window.InjectMouse(at, 0, true);
    town.Frame();
    window.InjectMouse(at, 0, false);
    town.Frame();
  };

  BuildingManager& b = town.b(0);
  Vec3 s = town.camera->WorldToScreenPoint(b.object()->position() + Vec3{0, 1.5f, 0});
  engine::Rect around{s.x - 140, s.y - 160, 280, 420};
  engine::Rect facade{s.x - 90, s.y - 100, 180, 180};
  engine::Rect top{0, H - 120.0f, static_cast<float>(W), 120};
  KeptPictures kept("firetown-fire-cycle");
  auto draw = [&](const char* name) {
    renderer.Render(town.world, W, H);
    auto pic = renderer.ReadPixels();
    kept.Keep(std::string(name) + ".png", pic);
    return pic;
  };

  auto clean = draw("clean");
  EXPECT_EQ(b.buildState, BuildingState::clean);
  EXPECT_EQ(Count(clean, around, Flame), 0);
  EXPECT_EQ(Count(clean, facade, LitWindow), 0);

  // The label's fire button.
  click(town.label(0).butFire);
  ASSERT_EQ(b.buildState, BuildingState::burnt);
  auto burnt = draw("burnt");
  EXPECT_GT(Count(burnt, around, Flame), 150) << "a burning building shows flames";
  EXPECT_GT(Count(burnt, facade, Charred), 2000) << "and its walls are charred";

  // The crew arrives and sprays until the count is complete; the countdown starts.
  while (b.countFireman < b.numberFireman) town.Arrive(*town.Unload(0));
  ASSERT_TRUE(b.setFireTime);
  town.Run(b.timeBurning * 0.8f);
  auto dying = draw("dying");
  EXPECT_LT(Count(dying, around, Flame), Count(burnt, around, Flame)) << "the fire shrinks with the countdown";
  town.Run(b.timeBurning * 0.3f);
  ASSERT_EQ(b.buildState, BuildingState::light);
  auto lit = draw("lit");
  // Out: at most a few confetti edge pixels of that orange.
  EXPECT_LT(Count(lit, around, Flame), 30);
  EXPECT_GT(Count(lit, facade, LitWindow), 40) << "the restored building's windows are lit";

  // A full income cycle, then the label's earn button collects it.
  std::string before = town.gm->textTotalMoney->text;
  int whiteBefore = Count(lit, top, White);
  town.Run(b.GetTimeCooldow(b.levelBuilding) + 0.5f);
  click(town.label(0).butEarn);
  ASSERT_NE(town.gm->textTotalMoney->text, before);
  auto paid = draw("paid");
  EXPECT_GT(whiteBefore, 100) << "the money text is drawn";
  EXPECT_NE(Count(paid, top, White), whiteBefore) << "the money text on screen changed";
  window.SetInput(nullptr);
}

}  // namespace
