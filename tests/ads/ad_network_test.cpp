// The local ad network: loads that fill or fail as the settings say, the full-screen overlay
// with its countdown and close button, and the events each path raises.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ads/ad_network.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace {

using engine::AdFailedToLoadArgs;
using engine::AdLoadState;
using engine::AdNetworkSettings;
using engine::AdRequest;
using engine::LocalAdNetwork;

// Counts every event of one ad object.
struct Events {
  int loaded = 0, opening = 0, closed = 0, rewarded = 0;
  std::vector<std::string> failures;
};

// The handlers hold e by reference, so e has to live as long as the video can still raise events.
// Its address also serves as the subscriber key.
void Watch(engine::RewardBasedVideoAd& video, Events& e) {
  video.OnAdLoaded.Subscribe(&e, [&e] { ++e.loaded; });
  video.OnAdFailedToLoad.Subscribe(&e, [&e](const AdFailedToLoadArgs& a) { e.failures.push_back(a.message); });
  video.OnAdOpening.Subscribe(&e, [&e] { ++e.opening; });
  video.OnAdClosed.Subscribe(&e, [&e] { ++e.closed; });
  video.OnAdRewarded.Subscribe(&e, [&e](const engine::AdReward&) { ++e.rewarded; });
}

TEST(AdNetwork, LoadResolvesAfterTheLoadTimeAndNeverInsideTheCall) {
  LocalAdNetwork network({.loadSeconds = 1.0f});
  Events e;
  Watch(network.rewardBasedVideo(), e);
  network.rewardBasedVideo().LoadAd(AdRequest{}, "unit");
  EXPECT_EQ(network.rewardBasedVideo().loadState(), AdLoadState::Loading);
  network.Tick(0.5f);
  EXPECT_FALSE(network.rewardBasedVideo().IsLoaded());
  network.rewardBasedVideo().LoadAd(AdRequest{}, "unit");  // joins the running load
  // The two half seconds add up to the load time of 1 s counted from the first request. Had the
  // second LoadAd restarted the load, it would still be running here.
  network.Tick(0.5f);
  EXPECT_TRUE(network.rewardBasedVideo().IsLoaded());
  EXPECT_EQ(e.loaded, 1);
  // Both calls count as requests, although only one load ran and one loaded event came.
  EXPECT_EQ(network.rewardBasedVideo().loadRequests(), 2);
}

TEST(AdNetwork, EachFailureSettingFailsTheLoadWithItsReason) {
  struct Case {
    const char* name;
    AdNetworkSettings settings;
    std::string unit;
    std::string message;
  };
  // Each row sets off one cause of failure, and the message has to be the one for that cause.
  const std::vector<Case> cases = {
      {"no fill", {.fillRate = 0.0f, .loadSeconds = 0}, "unit", "No fill"},
      {"forced failure", {.loadSeconds = 0, .failNextLoads = 1}, "unit", "Network error"},
      {"empty unit", {.loadSeconds = 0}, "", "Invalid ad unit: empty identifier"},
      {"unknown unit", {.loadSeconds = 0, .knownUnits = {"good"}}, "bad", "Invalid ad unit: bad"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LocalAdNetwork network(c.settings);
    auto interstitial = network.CreateInterstitial(c.unit);
    Events e;
    interstitial->OnAdFailedToLoad.Subscribe(&e, [&e](const AdFailedToLoadArgs& a) { e.failures.push_back(a.message); });
    interstitial->OnAdLoaded.Subscribe(&e, [&e] { ++e.loaded; });
    interstitial->LoadAd(AdRequest{});
    // Even with a load time of 0 the result comes in a tick and not inside LoadAd, so a tick of no
    // length is enough to settle it.
    network.Tick(0);
    EXPECT_EQ(e.failures, std::vector<std::string>{c.message});
    EXPECT_EQ(e.loaded, 0);
    EXPECT_FALSE(interstitial->IsLoaded());
    // Show on an ad that failed to load must leave the overlay down.
    interstitial->Show();
    EXPECT_FALSE(network.overlay().showing);
  }
}

TEST(AdNetwork, TheFailurePatternDecidesTheFirstLoadsInOrderThenTheFillRateDoes) {
  LocalAdNetwork network({.loadSeconds = 0, .failPattern = ".x."});
  std::vector<bool> filled;
  for (int i = 0; i < 4; ++i) {
    auto interstitial = network.CreateInterstitial("unit");
    interstitial->LoadAd(AdRequest{});
    network.Tick(0);
    filled.push_back(interstitial->IsLoaded());
  }
  // The marks cover the first three loads as fill, fail, fill. The fourth finds no mark left and
  // is decided by the fill rate.
  EXPECT_EQ(filled, (std::vector<bool>{true, false, true, true}));
  // Loads use up the marks in the network's own settings, so nothing remains of the pattern
  // afterwards.
  EXPECT_EQ(network.settings.failPattern, "");
}

TEST(AdNetwork, FillRateIsDrawnFromTheNetworksOwnSeed) {
  auto fills = [](uint32_t seed) {
    // Each call builds a new network, so the draws start again from the seed and no earlier load
    // can shift them.
    LocalAdNetwork network({.fillRate = 0.5f, .loadSeconds = 0, .seed = seed});
    std::string pattern;
    auto ad = network.CreateInterstitial("unit");
    for (int i = 0; i < 32; ++i) {
      ad = network.CreateInterstitial("unit");
      ad->LoadAd(AdRequest{});
      network.Tick(0);
      pattern += ad->IsLoaded() ? '1' : '0';
    }
    return pattern;
  };
  // Equal seeds must repeat the same 32 results. The next two checks make sure that the pattern is
  // a real mix, since an all-filled or all-failed run would also compare equal.
  EXPECT_EQ(fills(7), fills(7));
  EXPECT_NE(fills(7).find('1'), std::string::npos);
  EXPECT_NE(fills(7).find('0'), std::string::npos);
}

TEST(AdNetwork, RewardedVideoWatchedToTheEndRewardsOnceThenCloses) {
  LocalAdNetwork network({.loadSeconds = 0, .rewardedSeconds = 10});
  engine::RewardBasedVideoAd& video = network.rewardBasedVideo();
  Events e;
  Watch(video, e);
  video.LoadAd(AdRequest{}, "unit");
  network.Tick(0);
  video.Show();
  EXPECT_TRUE(network.overlay().showing);
  EXPECT_EQ(network.overlay().format, engine::AdFormat::RewardedVideo);
  EXPECT_FALSE(video.IsLoaded());  // a shown video is used up
  EXPECT_EQ(e.opening, 1);
  // 9.9 s is just short of the 10 s needed. The next 0.2 s passes the mark and earns the reward,
  // and 5 s more must not earn it again.
  network.Tick(9.9f);
  EXPECT_EQ(e.rewarded, 0);
  network.Tick(0.2f);
  network.Tick(5);
  EXPECT_EQ(e.rewarded, 1);
  EXPECT_TRUE(network.overlay().rewardEarned);
  EXPECT_TRUE(network.CloseOverlay());
  EXPECT_EQ(e.closed, 1);
  EXPECT_FALSE(network.overlay().showing);
  // With nothing on show a second close returns false and raises no further closed event.
  EXPECT_FALSE(network.CloseOverlay());
  EXPECT_EQ(e.closed, 1);
}

TEST(AdNetwork, RewardedVideoClosedEarlyGivesNoReward) {
  LocalAdNetwork network({.loadSeconds = 0, .rewardedSeconds = 10});
  engine::RewardBasedVideoAd& video = network.rewardBasedVideo();
  Events e;
  Watch(video, e);
  video.Show();  // nothing loaded: nothing shown
  EXPECT_FALSE(network.overlay().showing);
  video.LoadAd(AdRequest{}, "unit");
  network.Tick(0);
  video.Show();
  // Only 3 of the 10 s have run, yet the video may be closed; leaving early costs the reward but
  // is not refused.
  network.Tick(3);
  EXPECT_TRUE(network.CloseOverlay());
  // Long enough to pass the 10 s mark if the countdown kept running after the close, which would
  // show up as a late reward.
  network.Tick(20);
  EXPECT_EQ(e.rewarded, 0);
  EXPECT_EQ(e.closed, 1);
}

TEST(AdNetwork, OneFullScreenAdAtATimeAndAnInterstitialClosesOnlyAfterItsCountdown) {
  LocalAdNetwork network({.loadSeconds = 0, .interstitialSeconds = 5});
  auto interstitial = network.CreateInterstitial("inter");
  Events e;
  interstitial->OnAdClosed.Subscribe(&e, [&e] { ++e.closed; });
  interstitial->LoadAd(AdRequest{});
  network.rewardBasedVideo().LoadAd(AdRequest{}, "video");
  network.Tick(0);
  interstitial->Show();
  network.rewardBasedVideo().Show();  // refused while the interstitial is up
  EXPECT_EQ(network.overlay().format, engine::AdFormat::Interstitial);
  // A refused Show does not use up the video, so it stays loaded for a later try.
  EXPECT_TRUE(network.rewardBasedVideo().IsLoaded());
  // No time has passed since the interstitial opened, so the close is refused until its 5 s are
  // over.
  EXPECT_FALSE(network.CloseOverlay());
  interstitial.reset();  // the game drops its object: the ad on show still closes properly
  // Exactly the countdown's length: reaching 5 s is enough to allow the close.
  network.Tick(5);
  EXPECT_TRUE(network.overlay().canClose);
  EXPECT_TRUE(network.CloseOverlay());
  EXPECT_EQ(e.closed, 1);
}

TEST(AdNetwork, AHandlerThatReloadsOnFailureRetriesOnTheNextTickNotInALoop) {
  LocalAdNetwork network({.fillRate = 0, .loadSeconds = 0});
  engine::RewardBasedVideoAd& video = network.rewardBasedVideo();
  int failures = 0;
  // The address of the counter serves as the subscriber key. The handler asks for a new load from
  // inside the failure event, while the network is still in its tick.
  video.OnAdFailedToLoad.Subscribe(&failures, [&](const AdFailedToLoadArgs&) {
    ++failures;
    video.LoadAd(AdRequest{}, "unit");
  });
  video.LoadAd(AdRequest{}, "unit");
  network.Tick(0);
  // With a fill rate of 0 and no load time, a reload settled within the same tick would fail again
  // without end and Tick would not return. One failure for each tick shows that the new load
  // waits.
  EXPECT_EQ(failures, 1);
  network.Tick(0);
  EXPECT_EQ(failures, 2);
}

TEST(AdNetwork, BannerShowsOnceLoadedAndHidesAndDestroys) {
  LocalAdNetwork network({.loadSeconds = 1});
  auto banner = network.CreateBanner("banner", engine::AdSize::SmartBanner, engine::AdPosition::Top);
  banner->LoadAd(AdRequest{});
  EXPECT_FALSE(banner->onScreen());
  network.Tick(1);
  // The banner appears by itself once loaded, with no call to Show.
  EXPECT_TRUE(banner->onScreen());
  engine::Screen screen;
  const engine::Rect r = LocalAdNetwork::BannerRect(*banner, screen);
  EXPECT_EQ(r.width, screen.width);
  // A top banner's upper edge equals the screen height, so y grows upwards in these rectangles.
  EXPECT_EQ(r.yMax(), screen.height);
  banner->Hide();
  EXPECT_FALSE(banner->onScreen());
  banner->Show();
  EXPECT_TRUE(banner->onScreen());
  banner->Destroy();
  EXPECT_FALSE(banner->onScreen());
  // Destroy also takes the banner off the network's list, even though the test still holds the
  // object.
  EXPECT_TRUE(network.banners().empty());
}

// Through the world: the overlay covers the screen, so a press lands on it and not on the
// game's buttons; the close box is pressed like a button.
TEST(AdNetwork, TheOverlayTakesThePointerFromTheGame) {
  LocalAdNetwork network({.loadSeconds = 0, .rewardedSeconds = 1});
  engine::World world;
  // From here on the world's frames drive the network, so this test makes no Tick calls of its
  // own.
  world.SetAds(&network);
  engine::Object* canvas = world.Create("Canvas");
  canvas->AddComponent<engine::Canvas>();
  int clicks = 0;
  engine::Object* full = world.Create("Button", canvas);  // no rectangle: covers the screen
  full->AddComponent<engine::Image>();
  auto* button = full->AddComponent<engine::Button>();
  button->onClick = [&] { ++clicks; };
  // Press and release get a frame each, so that the world handles the press before the release
  // arrives.
  auto tap = [&](engine::Vec2 at) {
    world.injector().PointerDown(at);
    world.Frame(1.0f / 60);
    world.injector().PointerUp(at);
    world.Frame(1.0f / 60);
  };
  // Shows that the button does receive this tap, so the unchanged count under the overlay means
  // something.
  tap({100, 100});
  EXPECT_EQ(clicks, 1);

  Events e;
  Watch(network.rewardBasedVideo(), e);
  network.rewardBasedVideo().LoadAd(AdRequest{}, "unit");
  // One frame settles the load, which takes no time but still needs a tick.
  world.Frame(1.0f / 60);
  network.rewardBasedVideo().Show();
  tap({100, 100});
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(world.input().IsPointerOverUi());
  EXPECT_TRUE(network.overlay().showing);
  // 60 frames of 1/60 s make up the 1 s video. The two frames of the tap before it have already
  // run, so rounding cannot leave the countdown short.
  for (int i = 0; i < 60; ++i) world.Frame(1.0f / 60);
  EXPECT_EQ(e.rewarded, 1);
  tap(LocalAdNetwork::CloseButtonRect(world.screen()).center());
  EXPECT_FALSE(network.overlay().showing);
  EXPECT_EQ(e.closed, 1);
  // The button lies under the close box as well, so an unchanged count shows that the closing
  // press did not fall through to the game.
  EXPECT_EQ(clicks, 1);
  // With the overlay gone the same tap reaches the button again.
  tap({100, 100});
  EXPECT_EQ(clicks, 2);
}

}  // namespace
