// The ad controller: its first loads, the banner and interstitials under the ad-free flag,
// rewarded videos earned or closed early, blocked ads and a second controller.
#include "ads/ads_fixture.h"

namespace ads_test {
namespace {

using engine::AdLoadState;

TEST_F(AdsTest, FirstFrameLoadsTheVideoAndAnInterstitialAndRequestsTheBanner) {
  Start();
  ASSERT_EQ(game::AdController::instance, ads);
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
  store().SetInt("RemoveAd", 1);
  Start();
  EXPECT_FALSE(ads->bannerView);
  EXPECT_FALSE(ads->interstitial);
  EXPECT_TRUE(ads->HaveRewardVideo());
}

TEST_F(AdsTest, EveryCityLoadShowsALoadedInterstitialAndItsCloseLoadsAFreshOne) {
  Start();
  gm->LoadLevelMap();
  ASSERT_TRUE(Showing());
  EXPECT_EQ(network.overlay().format, engine::AdFormat::Interstitial);
  Seconds(3);
  std::weak_ptr<engine::InterstitialAd> shown = ads->interstitial;
  EXPECT_TRUE(network.CloseOverlay());
  EXPECT_NE(ads->interstitial, shown.lock());  // replaced by a new, loading object
  EXPECT_EQ(ads->interstitial->loadState(), AdLoadState::Loading);
  Frames(1);
  EXPECT_TRUE(ads->CheckHaveInterAds());
  // Handlers are attached once however often a city loads.
  gm->LoadLevelMap();
  EXPECT_EQ(ads->interstitial->OnAdClosed.subscriberCount(), 1);
}

TEST_F(AdsTest, ACityLoadWhileTheInterstitialIsStillLoadingShowsNothingAndStartsAFreshLoad) {
  network.settings.loadSeconds = 5;
  Start();
  auto first = ads->interstitial;
  gm->LoadLevelMap();
  EXPECT_FALSE(Showing());
  EXPECT_NE(ads->interstitial, first);
}

TEST_F(AdsTest, RemovingAdsDuringARunStopsInterstitialsAndTheBannerStaysUntilRestart) {
  Start();
  gm->ButRemoveAd();
  gm->LoadLevelMap();
  EXPECT_FALSE(Showing());
  EXPECT_TRUE(ads->bannerView->onScreen());
  // Rewarded offers keep working.
  gm->OpenWatchAdOffer(1, "100");
  WatchToTheEnd();
  EXPECT_EQ(gm->totalGold, "100");

  Quit();
  Start();
  EXPECT_FALSE(ads->bannerView);
  EXPECT_TRUE(network.banners().empty());
}

TEST_F(AdsTest, EarningTheRewardGrantsItOnceAndRequestsANewVideoTwice) {
  Start();
  const int before = video().loadRequests();
  gm->OpenWatchAdOffer(1, "100");
  box->ButConfirm();
  EXPECT_TRUE(Showing());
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
  Seconds(4);
  network.CloseOverlay();
  Seconds(20);
  EXPECT_FALSE(gm->isXIncome);
  EXPECT_TRUE(EventValues("rv_finish", "placement").empty());
  EXPECT_EQ(video().loadRequests(), before + 1);
  EXPECT_TRUE(ads->HaveRewardVideo());
}

TEST_F(AdsTest, AFailedLoadIsRetriedOnlyOnceAVideoHasBeenShown) {
  network.settings.failNextLoads = 1;
  Start();
  EXPECT_FALSE(ads->HaveRewardVideo());
  Frames(5);
  EXPECT_EQ(video().loadState(), AdLoadState::Failed);  // no handler attached yet

  // Confirming with no video closes the panel and nothing else happens.
  gm->OpenWatchAdOffer(2, "20");
  box->ButConfirm();
  EXPECT_FALSE(gm->boxConfirmWatchAd->activeSelf());
  EXPECT_FALSE(Showing());

  ads->loadRewardVideo();
  Frames(1);
  gm->OpenWatchAdOffer(2, "20");
  WatchToTheEnd();
  EXPECT_EQ(gm->totalDiamond, "20");
  // From now on a failure is retried at once.
  network.settings.failNextLoads = 1;
  gm->OpenWatchAdOffer(2, "20");
  WatchToTheEnd();  // the reload after this video fails, and is retried
  Frames(2);
  EXPECT_TRUE(ads->HaveRewardVideo());
}

TEST_F(AdsTest, BlockedAdsLoadNothingAndOffersGiveNothing) {
  blockAds = true;
  Start();
  EXPECT_FALSE(ads->HaveRewardVideo());
  EXPECT_FALSE(ads->interstitial);
  EXPECT_FALSE(ads->bannerView);
  EXPECT_EQ(video().loadRequests(), 0);
  gm->OpenWatchAdOffer(1, "100");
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
    engine::DeferLifecycle batch(*world);
    second = world->Create("Ads2")->AddComponent<game::AdController>();
    second->rewardAndroid = "other";
  }
  engine::Weak<engine::Object> secondObject = second->object();
  EXPECT_TRUE(second->isDuplicate());
  Frames(2);
  EXPECT_EQ(secondObject.Get(), nullptr);
  EXPECT_EQ(game::AdController::instance, ads);
  EXPECT_EQ(ads->interstitial, interstitial);
  EXPECT_EQ(ads->bannerView, banner);
  EXPECT_TRUE(ads->HaveRewardVideo());
  EXPECT_EQ(video().adUnitId(), "reward-a");
  EXPECT_EQ(network.banners().size(), 1u);
}

TEST_F(AdsTest, TheRewardedLogLineNamesAmountAndType) {
  Start();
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
