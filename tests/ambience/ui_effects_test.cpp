// The small interface effects: the badge flight, the frame counter, the twitch schedule,
// self-hiding, the cut-out image and the shadow distance.
#include <gtest/gtest.h>

#include <string>

#include "ambience/ambience_town.h"
#include "game/ambience/ui_effects.h"
#include "game/cities/city_flow.h"

using namespace ambiencetest;

namespace {

// The badge pops up with "Show"; when that has played it flies to the slot at 700 canvas
// units a second, hands the slot its picture and removes itself. Its container is drawn at
// twice the size: the flight still covers canvas units and ends on the slot.
TEST(Badge, FliesToTheSlotAfterShowing) {
  AmbienceTown town;
  town.Frame();
  engine::Object* holder = Child(town.world, town.canvas, "Holder");
  holder->AddComponent<engine::RectTransform>();
  holder->localScale = {2, 2, 1};
  engine::Object* badge = Child(town.world, holder, "Badge");
  auto* rect = badge->AddComponent<engine::RectTransform>();
  rect->anchoredPosition = {-100, -200};  // (-200, -400) on the canvas; the slot is at (300, 500)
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
  EXPECT_EQ(rect->anchoredPosition, (engine::Vec2{-100, -200}));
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
  AmbienceTown town;
  town.c().city->iconBadge = "BadgeStreet";
  engine::Object* templates = town.world.Find("Templates");
  engine::Object* preBadge = Child(town.world, templates, "Badge");
  preBadge->AddComponent<engine::RectTransform>();
  auto* effect = preBadge->AddComponent<ShowBadgeEffect>();
  effect->iconBadge = preBadge->AddComponent<engine::Image>();
  preBadge->AddComponent<engine::Animator>()->clips = {{"Show", 0.5f, 1, false}, {"Hide", 0.5f, 1, false}};
  town.gm->preBadge = preBadge;
  town.gm->containBadge = town.canvas;
  town.Frame();
  game::CityFlow(*town.gm).ShowBadge();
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
