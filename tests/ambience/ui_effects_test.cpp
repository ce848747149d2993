// The small interface effects: the badge flight, the frame counter, the twitch schedule,
// self-hiding, the cut-out image and the shadow distance.
#include <gtest/gtest.h>

#include <string>

#include "game/ambience/ui_effects.h"
#include "game/cities/city_flow.h"
#include "game/core/reward_looks.h"
#include "game/core/wallet.h"
#include "support/town_builder.h"

using namespace testtown;

namespace {

// The badge pops up with "Show"; when that has played it flies to the slot at 700 canvas
// units a second, hands the slot its picture and removes itself. Its container is drawn at
// twice the size: the flight still covers canvas units and ends on the slot.
TEST(Badge, FliesToTheSlotAfterShowing) {
  Town town(BankStreet());
  town.Frame();
  engine::Object* holder = Child(town.world, town.canvasObject, "Holder");
  holder->AddComponent<engine::RectTransform>();
  holder->SetLocalScale({2, 2, 1});
  engine::Object* badge = Child(town.world, holder, "Badge");
  auto* rect = badge->AddComponent<engine::RectTransform>();
  rect->SetAnchoredPosition({-100, -200});  // (-200, -400) on the canvas; the slot is at (300, 500)
  auto* picture = badge->AddComponent<engine::Image>();
  auto* animator = badge->AddComponent<engine::Animator>();
  animator->clips = {{"Show", 0.8f, 1, false}, {"Hide", 0.5f, 1, false}};
  auto* effect = badge->AddComponent<ShowBadgeEffect>();
  effect->iconBadge = picture;
  effect->CallStart("BadgeCity0");
  EXPECT_EQ(picture->sprite, "BadgeCity0");
  EXPECT_EQ(animator->CurrentClip(0), "Show");

  town.Run(0.7f);
  EXPECT_FALSE(effect->mesMove);
  EXPECT_EQ(rect->anchoredPosition(), (engine::Vec2{-100, -200}));
  town.Run(0.14f);
  ASSERT_TRUE(effect->mesMove);
  EXPECT_EQ(animator->CurrentClip(0), "Hide");
  EXPECT_EQ(effect->pointTarget, town.gm->iconBadge->GetComponent<engine::RectTransform>());

  // 1029.6 canvas units away.
  town.Run(1.3f);
  EXPECT_NE(town.world.Find("Canvas/Holder/Badge"), nullptr);
  EXPECT_NE(town.gm->iconBadge->sprite, "BadgeCity0");
  town.Run(1029.6f / 700 - 1.3f + 0.06f);
  EXPECT_EQ(town.world.Find("Canvas/Holder/Badge"), nullptr);
  EXPECT_EQ(town.gm->iconBadge->sprite, "BadgeCity0");
}

// The game's badge award copies the template under its container and starts the flight
// with the current city's picture.
TEST(Badge, TheGamesBadgeAwardStartsTheFlight) {
  Town town(BankStreet());
  town.c().city->iconBadge = "BadgeStreet";
  engine::Object* templates = town.world.Find("Templates");
  engine::Object* preBadge = Child(town.world, templates, "Badge");
  preBadge->AddComponent<engine::RectTransform>();
  auto* effect = preBadge->AddComponent<ShowBadgeEffect>();
  effect->iconBadge = preBadge->AddComponent<engine::Image>();
  preBadge->AddComponent<engine::Animator>()->clips = {{"Show", 0.5f, 1, false}, {"Hide", 0.5f, 1, false}};
  town.gm->preBadge = preBadge;
  town.gm->containBadge = town.canvasObject;
  town.Frame();
  game::CityFlow::Of(*town.gm).ShowBadge();
  engine::Object* badge = town.world.Find("Canvas/Badge");
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->GetComponent<engine::Image>()->sprite, "BadgeStreet");
  EXPECT_EQ(badge->GetComponent<engine::Animator>()->CurrentClip(0), "Show");
  town.Run(3);
  EXPECT_EQ(town.world.Find("Canvas/Badge"), nullptr);
  EXPECT_EQ(town.gm->iconBadge->sprite, "BadgeStreet");
}

// The readout starts high (the smoothed frame time starts at 0) and settles on the frame rate.
TEST(FrameCounter, StartsHighAndSettles) {
  engine::World world;
  engine::Object* o = world.Create("Fps");
  auto* fps = o->AddComponent<ShowFPS>();
  fps->fpsText = o->AddComponent<engine::Text>();
  world.Frame(1.0f / 60);
  EXPECT_EQ(fps->fpsText->text, "FPS: 600");
  for (int i = 0; i < 30; ++i) world.Frame(1.0f / 60);
  const int early = std::stoi(fps->fpsText->text.substr(5));
  EXPECT_GT(early, 61);
  for (int i = 0; i < 300; ++i) world.Frame(1.0f / 60);
  const int settled = std::stoi(fps->fpsText->text.substr(5));
  EXPECT_GE(settled, 60);
  EXPECT_LE(settled, 61);
}

// A figure twitches every 30-59 s; while its object is inactive the twitch is skipped but
// the schedule goes on.
TEST(Twitch, KeepsItsScheduleWhileHidden) {
  engine::World world;
  engine::Object* figure = world.Create("Figure");
  auto* animator = figure->AddComponent<engine::Animator>();
  animator->clips = {{"Idle"}, {"Jerking"}};
  animator->Play("Idle");
  engine::Object* owner = world.Create("Jerker");
  auto* jerk = owner->AddComponent<PlayJerking>();
  jerk->myAni = animator;
  world.Frame(0.1f);
  EXPECT_TRUE(jerk->IsInvoking("PlayJerk"));
  for (int i = 0; i < 295; ++i) world.Frame(0.1f);
  EXPECT_EQ(animator->CurrentClip(0), "Idle");  // not before 30 s
  for (int i = 0; i < 300; ++i) world.Frame(0.1f);
  EXPECT_EQ(animator->CurrentClip(0), "Jerking");  // by 60 s

  animator->Play("Idle");
  figure->SetActive(false);
  for (int i = 0; i < 1200; ++i) world.Frame(0.1f);  // two minutes: at least two twitches due
  figure->SetActive(true);
  EXPECT_NE(animator->CurrentClip(0), "Jerking");
  EXPECT_TRUE(jerk->IsInvoking("PlayJerk"));
  for (int i = 0; i < 600; ++i) world.Frame(0.1f);
  EXPECT_EQ(animator->CurrentClip(0), "Jerking");
}

TEST(SmallEffects, HideCutOutAndShadows) {
  engine::World world;
  engine::Object* panel = world.Create("Panel");
  panel->AddComponent<DisableMe>();
  EXPECT_TRUE(panel->GetComponent<DisableMe>()->SendCall("DisableMeNow"));
  EXPECT_FALSE(panel->activeSelf());

  // Whatever the content carries, the cut-out draws with the not-equal stencil comparison.
  engine::Object* overlay = world.Create("Overlay");
  CutoutMashUI* cutout = nullptr;
  {
    engine::DeferLifecycle defer(world);
    cutout = overlay->AddComponent<CutoutMashUI>();
    cutout->stencilComparison = 8;  // as loaded from the content
  }
  EXPECT_EQ(cutout->stencilComparison, 6);
  engine::Object* copy = world.Instantiate(*overlay);
  EXPECT_EQ(copy->GetComponent<CutoutMashUI>()->stencilComparison, 6);

  engine::Object* settings = world.Create("Settings");
  {
    engine::DeferLifecycle defer(world);
    settings->AddComponent<ShadowDistance>()->shadowDistance = 1234;
  }
  EXPECT_EQ(world.screen().shadowDistance, 1234);
}

}  // namespace

namespace {

// A gain counts up on screen while the counter's text holds the true amount from the start
// (scripts and the balance player read it); a spend shows at once.
TEST(CountingCounter, CountsUpOnScreenAndKeepsTheTrueText) {
  Town town(BankStreet());
  engine::Text* money = town.gm->textTotalMoney;
  auto* count = money->object()->AddComponent<CountUpAmount>();
  count->seconds = 0.5f;
  town.Frame();
  town.gm->wallet().Spend(Currency::Money, town.gm->totalMoney);  // from nothing
  town.Frame();
  EXPECT_TRUE(money->displayText.empty());
  EXPECT_EQ(money->text, "0");

  town.gm->wallet().Earn(Currency::Money, "10000");
  EXPECT_EQ(money->text, "10.0K");
  town.Run(0.1f);
  const std::string early = money->displayText;
  town.Run(0.1f);
  const std::string later = money->displayText;
  EXPECT_FALSE(early.empty());
  EXPECT_NE(early, later) << "it moves";
  EXPECT_NE(later, money->text);
  EXPECT_EQ(money->text, "10.0K");
  town.Run(0.4f);
  EXPECT_TRUE(money->displayText.empty()) << "it ends on the true text";
  EXPECT_EQ(money->shown(), "10.0K");

  ASSERT_TRUE(town.gm->wallet().Spend(Currency::Money, "4000"));
  town.Frame();
  EXPECT_TRUE(money->displayText.empty()) << "a spend shows at once";
  EXPECT_EQ(money->shown(), "6.0K");
}

// The guide's hole takes its control's rectangle, padded, and follows it; it closes when the
// control hides, so the veil is whole.
TEST(GuideHole, FollowsItsControlAndClosesWhenItHides) {
  Town town(BankStreet());
  engine::Object* control = Child(town.world, town.canvasObject, "Target");
  auto* place = control->AddComponent<engine::RectTransform>();
  place->SetAnchoredPosition({100, 50});
  place->SetSizeDelta({80, 40});
  engine::Object* box = Child(town.world, town.canvasObject, "Box");
  auto* full = box->AddComponent<engine::RectTransform>();
  full->SetAnchorMin({0, 0});
  full->SetAnchorMax({1, 1});
  full->SetSizeDelta({0, 0});
  engine::Object* hole = Child(town.world, box, "Hole");
  hole->AddComponent<engine::RectTransform>();
  engine::Object* ring = Child(town.world, box, "Ring");
  auto* focus = hole->AddComponent<TutorialFocus>();
  focus->target = "Canvas/Target";
  focus->padding = 10;
  focus->frame = ring->AddComponent<engine::RectTransform>();
  auto expectAround = [&](const char* when) {
    const engine::Rect want = engine::UiCanvasRect(*control);
    for (engine::Object* o : {hole, ring}) {
      const engine::Rect got = engine::UiCanvasRect(*o);
      EXPECT_NEAR(got.x, want.x - 10, 0.01f) << when;
      EXPECT_NEAR(got.y, want.y - 10, 0.01f) << when;
      EXPECT_NEAR(got.width, want.width + 20, 0.01f) << when;
      EXPECT_NEAR(got.height, want.height + 20, 0.01f) << when;
    }
  };
  town.Frame();
  expectAround("at first");
  place->SetAnchoredPosition({-200, 300});
  town.Frame();
  expectAround("after it moved");
  control->SetActive(false);
  town.Frame();
  EXPECT_EQ(engine::UiCanvasRect(*hole).width, 0);
  EXPECT_EQ(engine::UiCanvasRect(*ring).height, 0);
}

// Coins, ripples and speed lines lie over the screen but never take a tap: the button under
// them is still what a finger hits.
TEST(RewardLooks, NeverTakeATapAndGoAway) {
  Town town(BankStreet());
  engine::Object* button = Child(town.world, town.canvasObject, "Button");
  button->AddComponent<engine::RectTransform>()->SetSizeDelta({200, 100});
  button->AddComponent<engine::Image>();
  auto* press = button->AddComponent<engine::Button>();
  town.Frame();
  const engine::Vec2 centre = engine::UiScreenRect(*button).center();
  ASSERT_EQ(engine::UiHitTest(town.world, centre), press);
  ShowCoinBurst(town.world, centre, town.gm->textTotalMoney, "+$40");
  ShowTapRipple(town.world, centre);
  town.Frame();
  ASSERT_NE(town.world.Find("CoinBurst"), nullptr);
  ASSERT_NE(town.world.Find("TapRipple"), nullptr);
  EXPECT_EQ(engine::UiHitTest(town.world, centre), press);
  EXPECT_EQ(engine::UiRaycast(town.world, centre), button);
  town.Run(1.5f);
  EXPECT_EQ(town.world.Find("CoinBurst"), nullptr);
  EXPECT_EQ(town.world.Find("TapRipple"), nullptr);
}

}  // namespace
