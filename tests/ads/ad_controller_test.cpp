// The ad controller: its first loads, the banner and interstitials under the ad-free flag,
// rewarded videos earned or closed early, blocked ads and a second controller.
#include "engine/log.h"
#include "game/cities/city_flow.h"
#include "support/town_builder.h"

namespace ads_test {
namespace {

using namespace testtown;

using engine::AdLoadState;

TEST_F(AdsTest, FirstFrameLoadsTheVideoAndAnInterstitialAndRequestsTheBanner) {
  // Start runs two frames: one for the controller to ask for its ads and one for the loads to
  // resolve, since the fixture's network has a load time of 0 seconds.
  Start();
  ASSERT_EQ(game::AdController::Of(world), ads);
  EXPECT_EQ(ads->rewardVideoAdId, "reward-a");
  EXPECT_TRUE(ads->HaveRewardVideo());
  EXPECT_EQ(video().adUnitId(), "reward-a");
  EXPECT_TRUE(ads->CheckHaveInterAds());
  EXPECT_EQ(ads->interstitial->adUnitId(), "inter-a");
  ASSERT_TRUE(ads->bannerView);
  EXPECT_EQ(ads->bannerView->adUnitId(), "banner-a");
  EXPECT_EQ(ads->bannerView->position(), engine::AdPosition::Bottom);
  EXPECT_TRUE(ads->bannerView->onScreen());
}

TEST_F(AdsTest, AdFreeStopsBannerAndInterstitialsButNotRewardedVideos) {
  // Written before Start because the saved flag must already be there when the controller makes
  // its first loads.
  store().SetInt("RemoveAd", 1);
  Start();
  EXPECT_FALSE(ads->bannerView);
  EXPECT_FALSE(ads->interstitial);
  EXPECT_TRUE(ads->HaveRewardVideo());
}

TEST_F(AdsTest, EveryCityLoadShowsALoadedInterstitialAndItsCloseLoadsAFreshOne) {
  Start();
  game::CityFlow::Of(*gm).LoadLevelMap();
  ASSERT_TRUE(Showing());
  EXPECT_EQ(network.overlay().format, engine::AdFormat::Interstitial);
  // Matches the fixture's interstitial length of 3 seconds, after which the overlay accepts being
  // closed.
  Seconds(3);
  // A weak pointer, so the test does not itself keep the shown ad alive after the controller drops
  // it.
  std::weak_ptr<engine::InterstitialAd> shown = ads->interstitial;
  EXPECT_TRUE(network.CloseOverlay());
  EXPECT_NE(ads->interstitial, shown.lock());  // replaced by a new, loading object
  EXPECT_EQ(ads->interstitial->loadState(), AdLoadState::Loading);
  Frames(1);
  EXPECT_TRUE(ads->CheckHaveInterAds());
  // Handlers are attached once however often a city loads.
  game::CityFlow::Of(*gm).LoadLevelMap();
  EXPECT_EQ(ads->interstitial->OnAdClosed.subscriberCount(), 1);
}

TEST_F(AdsTest, ACityLoadWhileTheInterstitialIsStillLoadingShowsNothingAndStartsAFreshLoad) {
  // Five seconds is far longer than the two frames of Start, so the city load meets an ad that is
  // still loading.
  network.settings.loadSeconds = 5;
  Start();
  // Holding the first ad keeps its address in use, so the comparison below cannot be fooled by a
  // new ad placed at the same address.
  auto first = ads->interstitial;
  game::CityFlow::Of(*gm).LoadLevelMap();
  EXPECT_FALSE(Showing());
  EXPECT_NE(ads->interstitial, first);
}

TEST_F(AdsTest, RemovingAdsDuringARunStopsInterstitialsAndTheBannerStaysUntilRestart) {
  Start();
  gm->ButRemoveAd();
  game::CityFlow::Of(*gm).LoadLevelMap();
  EXPECT_FALSE(Showing());
  EXPECT_TRUE(ads->bannerView->onScreen());
  // Rewarded offers keep working.
  gm->OpenWatchAdOffer(1, "100");
  WatchToTheEnd();
  EXPECT_EQ(gm->totalGold, "100");

  // The store outlives the relaunch, so the second Start reads the saved ad-free flag and creates
  // no banner at all.
  Quit();
  Start();
  EXPECT_FALSE(ads->bannerView);
  EXPECT_TRUE(network.banners().empty());
}

TEST_F(AdsTest, EarningTheRewardGrantsItOnceAndRequestsANewVideoTwice) {
  Start();
  // Counted relative to this value, because the first load has already been requested during
  // Start.
  const int before = video().loadRequests();
  gm->OpenWatchAdOffer(1, "100");
  box->ButConfirm();
  EXPECT_TRUE(Showing());
  // One second past the 10-second video: the reward is earned while the overlay is still up, which
  // accounts for the first new request. Closing it makes the second.
  Seconds(11);
  EXPECT_EQ(gm->totalGold, "100");
  EXPECT_EQ(video().loadRequests(), before + 1);
  Seconds(5);  // the reward does not repeat while the finished video stays up
  EXPECT_EQ(gm->totalGold, "100");
  network.CloseOverlay();
  EXPECT_EQ(video().loadRequests(), before + 2);
  Frames(1);
  EXPECT_TRUE(ads->HaveRewardVideo());
  EXPECT_EQ(gm->totalGold, "100");
  EXPECT_EQ(EventValues("rv_finish", "placement"), std::vector<std::string>{"Reward free gold"});
}

TEST_F(AdsTest, ClosingAVideoEarlyGivesNothingAndRequestsANewOne) {
  Start();
  const int before = video().loadRequests();
  gm->OpenWatchAdOffer(4, "");
  box->ButConfirm();
  // Four of the ten seconds, so the reward is not yet earned.
  Seconds(4);
  network.CloseOverlay();
  // Waits well past the video's full length, so a grant that arrived late would be caught. Only
  // the close asks for a new video here, hence one request rather than two.
  Seconds(20);
  EXPECT_FALSE(gm->isXIncome);
  EXPECT_TRUE(EventValues("rv_finish", "placement").empty());
  EXPECT_EQ(video().loadRequests(), before + 1);
  EXPECT_TRUE(ads->HaveRewardVideo());
}

// Failed loads, from the very first, are asked again after 2, 4, 8 ... 64 s; a fill resets.
TEST_F(AdsTest, EveryFailedVideoLoadIsAskedAgainWithBackoffFromTheFirstLoad) {
  // With a fill rate of 0 every load fails, which leaves the retry timer as the only source of new
  // requests.
  network.settings.fillRate = 0;
  Start();  // the first load failed at the second frame
  EXPECT_EQ(video().loadState(), AdLoadState::Failed);
  // Seconds from one load request to the next, frame by frame.
  auto untilNextRequest = [&] {
    const int requests = video().loadRequests();
    // The limit of 100 seconds exceeds the longest wait of 64. If no request comes, the -1 below
    // fails the comparison instead of hanging the test.
    for (int frame = 1; frame <= 100 * 60; ++frame) {
      Frames(1);
      if (video().loadRequests() != requests) return frame / 60.0f;
    }
    return -1.0f;
  };
  EXPECT_NEAR(untilNextRequest(), 2.0f, 0.05f);  // the first failure came with the first frames
  // The wait doubles up to 64 and then stays there, which is why 64 appears twice. The tolerance
  // of 0.05 seconds is three frames.
  for (float wait : {4.0f, 8.0f, 16.0f, 32.0f, 64.0f, 64.0f}) EXPECT_NEAR(untilNextRequest(), wait, 0.05f);
  network.settings.fillRate = 1;
  // Covers one more full wait of 64 seconds plus a few frames for the load to resolve.
  Seconds(64.2f);  // this load fills and the count starts again
  EXPECT_TRUE(ads->HaveRewardVideo());
  EXPECT_EQ(ads->failedRewardLoads, 0);
  gm->OpenWatchAdOffer(2, "20");
  WatchToTheEnd();
  EXPECT_EQ(gm->totalDiamond, "20");
}

TEST_F(AdsTest, AnOfferWithoutALoadedVideoSaysSoAndStaysOpenUntilTheVideoArrives) {
  engine::Object* notLoaded = nullptr;
  // The base scene is captured by value, since extraScene is being replaced, and it must run first
  // because it creates the box used below.
  extraScene = [this, base = extraScene, &notLoaded](engine::World& w, game::GameManager& g) {
    base(w, g);
    notLoaded = w.Create("NotLoaded", g.boxConfirmWatchAd);
    box->textNotLoaded = notLoaded;
  };
  // The pattern is used up one load at a time, with x for a failure. Only the first video load
  // fails, and the retry after 2 seconds fills.
  network.settings.failPattern = "x";
  Start();
  gm->OpenWatchAdOffer(1, "100");
  EXPECT_TRUE(notLoaded->activeSelf());
  box->ButConfirm();
  EXPECT_TRUE(gm->boxConfirmWatchAd->activeSelf());
  EXPECT_FALSE(Showing());
  Seconds(2.2f);  // the retry fills; the open panel takes it in
  EXPECT_FALSE(notLoaded->activeSelf());
  WatchToTheEnd();
  EXPECT_EQ(gm->totalGold, "100");
}

TEST_F(AdsTest, FailedInterstitialAndBannerLoadsAreAskedAgainWithBackoff) {
  network.settings.failPattern = ".xx";  // the video fills; interstitial and banner fail
  Start();
  EXPECT_FALSE(ads->CheckHaveInterAds());
  EXPECT_FALSE(ads->bannerView->onScreen());
  Seconds(2.2f);
  EXPECT_TRUE(ads->CheckHaveInterAds());
  EXPECT_TRUE(ads->bannerView->onScreen());
  EXPECT_EQ(network.banners().size(), 1u);  // the same banner loaded again, none stacked
}

TEST_F(AdsTest, BlockedAdsLoadNothingAndOffersGiveNothing) {
  // Blocking is set in the launch plan, so it holds before the controller's first request.
  plan.adSwitches.blockAds = true;
  Start();
  EXPECT_FALSE(ads->HaveRewardVideo());
  EXPECT_FALSE(ads->interstitial);
  EXPECT_FALSE(ads->bannerView);
  EXPECT_EQ(video().loadRequests(), 0);
  gm->OpenWatchAdOffer(1, "100");
  // Under blocked ads the confirm closes the panel without a reward, unlike an offer whose video
  // merely has not loaded, which stays open.
  box->ButConfirm();
  Seconds(12);
  EXPECT_FALSE(Showing());
  EXPECT_EQ(gm->totalGold, "0");
  EXPECT_FALSE(gm->boxConfirmWatchAd->activeSelf());
}

TEST_F(AdsTest, ASecondControllerDestroysItselfAndTheFirstKeepsItsAds) {
  Start();
  auto interstitial = ads->interstitial;
  auto banner = ads->bannerView;
  game::AdController* second = nullptr;
  {
    // Lifecycle calls wait until this scope ends, so the second controller already has its own ad
    // id when it wakes. That id must not reach the shared video.
    engine::DeferLifecycle batch(*world);
    second = world->Create("Ads2")->AddComponent<game::AdController>();
    second->rewardAndroid = "other";
  }
  // The raw pointer dangles once the duplicate is destroyed; the weak handle reads as null
  // instead.
  engine::Weak<engine::Object> secondObject = second->object();
  EXPECT_TRUE(second->isDuplicate());
  Frames(2);
  EXPECT_EQ(secondObject.Get(), nullptr);
  EXPECT_EQ(game::AdController::Of(world), ads);
  EXPECT_EQ(ads->interstitial, interstitial);
  EXPECT_EQ(ads->bannerView, banner);
  EXPECT_TRUE(ads->HaveRewardVideo());
  EXPECT_EQ(video().adUnitId(), "reward-a");
  EXPECT_EQ(network.banners().size(), 1u);
}

TEST_F(AdsTest, TheRewardedLogLineNamesAmountAndType) {
  Start();
  // Capture starts after launch, so only lines from the offer itself are searched. The amount and
  // type belong to the network's reward, as the offer's own value is empty.
  engine::LogCapture log;
  gm->OpenWatchAdOffer(7, "");
  WatchToTheEnd();
  bool found = false;
  for (const auto& line : log.lines()) found |= line.text == "User rewarded with: 1 Reward";
  EXPECT_TRUE(found);
  EXPECT_TRUE(gm->isGoldTruck);
}

}  // namespace
}  // namespace ads_test
