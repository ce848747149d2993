#pragma once
// The one component that talks to the advertising SDK: a banner, interstitials on every city
// load and the rewarded videos of the watch-ad offers. Ad-unit identifiers and switches are
// designer values. The ad-free flag is not kept here: it is the saved "RemoveAd" value, read
// each time a banner or an interstitial is about to be requested or shown; rewarded videos
// ignore it.
//
// Every failed load (banner, interstitial, rewarded video) is asked again after 2, 4, 8 ...
// up to 64 seconds, from the very first load on; a filled load starts the count again. (Left
// to itself, a first video load that failed would leave every watch-ad offer dead for the
// session.)
#include <memory>
#include <string>

#include "engine/ads/ad_network.h"
#include "engine/component.h"

namespace game {

class AdController : public engine::Behaviour<AdController> {
 public:
  static AdController* instance;  // the controller that woke last; see Of
  // The controller of that world (nullptr when it has none): what game code reaches.
  static AdController* Of(engine::World* world);

  AdController();
  AdController(const AdController& other);
  ~AdController() override;

  std::string bannerAndroid, bannerIOS;
  std::string interAnroid, interIOS;
  std::string rewardAndroid, rewardIOS;
  // The identifiers in use, copied from the Android set at creation.
  std::string bannerAdId, interstitialAdId, rewardVideoAdId;
  bool isDebug = false;
  bool isOnTop = false;  // banner at the top (true) or the bottom
  bool useBanner = false;
  bool useInter = false;
  bool blockAds = false;  // nothing is loaded or shown, rewarded videos included

  // The SDK objects; absent until first requested.
  engine::RewardBasedVideoAd* rewardBasedVideo = nullptr;
  std::shared_ptr<engine::BannerView> bannerView;
  std::shared_ptr<engine::InterstitialAd> interstitial;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Reflect(engine::Reflector& r) override;

  void loadRewardVideo();
  void loadInterstitial();
  void showBannerAd();
  void hideBannerAd();
  void removeBannerAd();
  void showInterstitial();
  void showRewardVideo();
  bool CheckHaveInterAds() const;
  bool HaveRewardVideo() const;

  // SDK event handlers.
  void onInterstitialEvent();
  void onInterstitialCloseEvent();
  void onRewardedVideoEvent(const engine::AdReward& reward);
  void onRewardedVideoSkippedEvent();
  void onRewardedVideoFailedEvent(const engine::AdFailedToLoadArgs& args);
  void onInterstitialFailedEvent(const engine::AdFailedToLoadArgs& args);
  void onBannerFailedEvent(const engine::AdFailedToLoadArgs& args);

  // Failed loads in a row, per kind; the next retry waits RetryDelay(count) seconds.
  int failedRewardLoads = 0;
  int failedInterLoads = 0;
  int failedBannerLoads = 0;
  static float RetryDelay(int failures);

  // Grants the reward of the offer opened last (GameManager::typeReward) and reports it.
  void RewardVideo();
  void SendRewardVideo(const std::string& reward);

  // A second controller destroys itself at creation and never talks to the SDK.
  bool isDuplicate() const { return duplicate_; }

 private:
  engine::LocalAdNetwork* Network();
  bool AdFree();
  void Detach();
  void retryBannerLoad();
  void WatchVideoLoads();

  engine::LocalAdNetwork* network_ = nullptr;  // the SDK this controller subscribed to
  bool duplicate_ = false;
  bool warnedNoNetwork_ = false;
};

}  // namespace game
