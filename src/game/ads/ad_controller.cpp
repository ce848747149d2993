/*
 * Requests, shows and re-requests banner, interstitial and rewarded-video ads for one world. Awake
 * claims the world's controller slot and Start sends the first loads. From then on SDK events
 * drive the work: a filled load clears that kind's failure count, and a failed one books a delayed
 * call back into a load method. Subscriptions are made with the controller as their key, which is
 * what lets Detach withdraw them before the object is freed. Showing an ad is a separate step that
 * depends on an earlier load having been filled.
 */
#include "game/ads/ad_controller.h"

#include <algorithm>
#include <cstdio>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/store/store.h"
#include "engine/world.h"
#include "game/core/save_keys.h"
#include "game/core/events.h"

namespace game {

AdController* AdController::instance = nullptr;

namespace {
// The world's own controller slot (engine::World::Extension).
struct WorldAds {
  AdController* controller = nullptr;
};

// Clears the two registrations where they still point at self, so a duplicate that goes away
// leaves the real controller registered. The world frees its extensions after the scene, so the
// slot can still be reached from the destructor.
void Leave(AdController* self) {
  if (AdController::instance == self) AdController::instance = nullptr;
  if (engine::World* world = self->object() != nullptr ? self->world() : nullptr) {
    AdController*& slot = world->Extension<WorldAds>().controller;
    if (slot == self) slot = nullptr;
  }
}
}  // namespace

// Asking creates an empty slot on first use, so a world without a controller gives nullptr, as
// does a null world.
AdController* AdController::Of(engine::World* world) {
  return world != nullptr ? world->Extension<WorldAds>().controller : nullptr;
}

// Invoke and CancelInvoke find these methods by string, so the names here must match the ones used
// in the failure handlers exactly.
AdController::AdController() {
  RegisterCall("loadRewardVideo", &AdController::loadRewardVideo);
  RegisterCall("loadInterstitial", &AdController::loadInterstitial);
  RegisterCall("retryBannerLoad", &AdController::retryBannerLoad);
}

// The clamp bounds the wait and also keeps the shift in range: 0 failures gives 1 << 1 = 2 s, and
// 9 failures is cut to 6, giving 64 s.
float AdController::RetryDelay(int failures) {
  return static_cast<float>(1 << std::clamp(failures, 1, 6));  // 2, 4, 8, 16, 32, 64 s
}

// A copy takes the designer values only: SDK objects and subscriptions belong to one controller.
AdController::AdController(const AdController& other)
    : engine::Behaviour<AdController>(other),
      bannerAndroid(other.bannerAndroid),
      bannerIOS(other.bannerIOS),
      interAnroid(other.interAnroid),
      interIOS(other.interIOS),
      rewardAndroid(other.rewardAndroid),
      rewardIOS(other.rewardIOS),
      isDebug(other.isDebug),
      isOnTop(other.isOnTop),
      useBanner(other.useBanner),
      useInter(other.useInter),
      blockAds(other.blockAds) {}

// A world freed without destruction calls (a restart, a test) must not leave the SDK calling
// into freed memory, nor the registration pointing at it.
AdController::~AdController() {
  // After a normal OnDestroy both calls find nothing left to do: network_ is already null and
  // neither registration equals this.
  Detach();
  Leave(this);
}

void AdController::Awake() {
  // The first controller to wake keeps the slot. A later one sets duplicate_ before asking for
  // destruction, because the object lives on until the end of the frame and Start and Network must
  // refuse it meanwhile. The whole object is destroyed, not just this component.
  AdController*& slot = world()->Extension<WorldAds>().controller;
  if (slot != nullptr && slot != this) {
    duplicate_ = true;
    world()->Destroy(object());
    return;
  }
  slot = this;
  instance = this;
  // Every city shown in this world brings an interstitial.
  Channel<CityShown>(*world()).Listen("ads: interstitial", [w = world()](const CityShown&) {
    if (AdController* ads = Of(w)) ads->showInterstitial();
  });
  // Copied once, so a later change to the designer fields does not reach the identifiers used in
  // requests.
  bannerAdId = bannerAndroid;
  interstitialAdId = interAnroid;
  rewardVideoAdId = rewardAndroid;
}

void AdController::Start() {
  if (duplicate_) return;
  loadRewardVideo();
  loadInterstitial();
  if (useBanner) showBannerAd();
}

void AdController::OnDestroy() {
  Detach();
  Leave(this);
}

// The strings are the keys of the designer values, so their spelling is part of the data format. A
// new designer field belongs here and in the copy constructor, or copies will lose it.
void AdController::Reflect(engine::Reflector& r) {
  r.Field("bannerAndroid", bannerAndroid);
  r.Field("bannerIOS", bannerIOS);
  r.Field("interAnroid", interAnroid);
  r.Field("interIOS", interIOS);
  r.Field("rewardAndroid", rewardAndroid);
  r.Field("rewardIOS", rewardIOS);
  r.Field("isDebug", isDebug);
  r.Field("isOnTop", isOnTop);
  r.Field("useBanner", useBanner);
  r.Field("useInter", useInter);
  r.Field("blockAds", blockAds);
}

// Fetches the SDK on first need and keeps it. A null result means a duplicate or a run without
// ads, and callers must stop there; the warning is logged once per controller.
engine::LocalAdNetwork* AdController::Network() {
  if (duplicate_) return nullptr;
  if (network_ == nullptr && world() != nullptr && world()->hasAds()) network_ = &world()->ads();
  if (network_ == nullptr && !warnedNoNetwork_) {
    warnedNoNetwork_ = true;
    engine::Log::Warning("AdController: no advertising SDK in this run; ads are off");
  }
  return network_;
}

// With no store, or no saved value, the answer is false and ads stay on.
bool AdController::AdFree() {
  engine::World* w = world();
  return w != nullptr && w->hasStore() && w->store().GetInt(kKeyRemoveAd, 0) != 0;
}

// A null network_ means nothing was subscribed. The video object belongs to the SDK and outlives
// this controller, so its handlers, which capture this, have to be removed here.
void AdController::Detach() {
  if (network_ == nullptr) return;
  engine::RewardBasedVideoAd& video = network_->rewardBasedVideo();
  video.OnAdRewarded.Unsubscribe(this);
  video.OnAdClosed.Unsubscribe(this);
  video.OnAdFailedToLoad.Unsubscribe(this);
  video.OnAdLoaded.Unsubscribe(this);
  if (interstitial) {
    interstitial->OnAdOpening.Unsubscribe(this);
    interstitial->OnAdClosed.Unsubscribe(this);
    interstitial->OnAdFailedToLoad.Unsubscribe(this);
    interstitial->OnAdLoaded.Unsubscribe(this);
  }
  if (bannerView) {
    bannerView->OnAdFailedToLoad.Unsubscribe(this);
    bannerView->OnAdLoaded.Unsubscribe(this);
  }
  network_ = nullptr;
}

void AdController::loadRewardVideo() {
  if (blockAds) return;
  engine::LocalAdNetwork* network = Network();
  if (network == nullptr) return;
  rewardBasedVideo = &network->rewardBasedVideo();
  // Handlers go on before LoadAd so that the outcome of this request cannot be missed.
  WatchVideoLoads();
  rewardBasedVideo->LoadAd(engine::AdRequest{}, rewardVideoAdId);
}

// The load outcome is followed from the first load on, not only once a video was shown.
void AdController::WatchVideoLoads() {
  // The video object is the same one for each load, so the old handler is removed first; two
  // handlers would count one failure twice and wait 4 s instead of 2.
  rewardBasedVideo->OnAdFailedToLoad.Unsubscribe(this);
  rewardBasedVideo->OnAdFailedToLoad.Subscribe(this, [this](const engine::AdFailedToLoadArgs& args) {
    onRewardedVideoFailedEvent(args);
  });
  rewardBasedVideo->OnAdLoaded.Unsubscribe(this);
  rewardBasedVideo->OnAdLoaded.Subscribe(this, [this] { failedRewardLoads = 0; });
}

// Each load uses a new interstitial object, while the failure count stays in the controller and so
// carries over from one object to the next.
void AdController::loadInterstitial() {
  if (blockAds || AdFree()) return;
  engine::LocalAdNetwork* network = Network();
  if (network == nullptr) return;
  if (interstitial) {
    // The old object is dropped; it must not call back into this controller.
    interstitial->OnAdOpening.Unsubscribe(this);
    interstitial->OnAdClosed.Unsubscribe(this);
    interstitial->OnAdFailedToLoad.Unsubscribe(this);
    interstitial->OnAdLoaded.Unsubscribe(this);
  }
  interstitial = network->CreateInterstitial(interstitialAdId);
  interstitial->OnAdFailedToLoad.Subscribe(this, [this](const engine::AdFailedToLoadArgs& args) {
    onInterstitialFailedEvent(args);
  });
  interstitial->OnAdLoaded.Subscribe(this, [this] { failedInterLoads = 0; });
  interstitial->LoadAd(engine::AdRequest{});
}

// Does not look at useBanner; Start checks that switch before calling.
void AdController::showBannerAd() {
  if (blockAds || AdFree()) return;
  engine::LocalAdNetwork* network = Network();
  if (network == nullptr) return;
  if (bannerView) {  // a second request replaces the banner, never stacks one
    bannerView->OnAdFailedToLoad.Unsubscribe(this);
    bannerView->OnAdLoaded.Unsubscribe(this);
    bannerView->Destroy();
  }
  bannerView = network->CreateBanner(bannerAdId, engine::AdSize::SmartBanner,
                                     isOnTop ? engine::AdPosition::Top : engine::AdPosition::Bottom);
  bannerView->OnAdFailedToLoad.Subscribe(this, [this](const engine::AdFailedToLoadArgs& args) {
    onBannerFailedEvent(args);
  });
  bannerView->OnAdLoaded.Subscribe(this, [this] { failedBannerLoads = 0; });
  bannerView->LoadAd(engine::AdRequest{});
}

// Reloads the existing view, keeping its position and handlers. removeBannerAd destroys the view
// but keeps the pointer, so a retry already booked must check destroyed() before loading.
void AdController::retryBannerLoad() {
  if (blockAds || AdFree() || !bannerView || bannerView->destroyed()) return;
  bannerView->LoadAd(engine::AdRequest{});
}

void AdController::hideBannerAd() {
  if (blockAds) return;
  if (bannerView) bannerView->Hide();
}

void AdController::removeBannerAd() {
  if (blockAds) return;
  if (bannerView) bannerView->Destroy();
}

void AdController::showInterstitial() {
  if (blockAds || !useInter || !interstitial || AdFree()) return;
  // If loadInterstitial returns early the old object stays in place, so the pointer is still set
  // for Show.
  if (!interstitial->IsLoaded()) loadInterstitial();
  interstitial->Show();  // shows nothing while the fresh object is still loading
  // The SDK raises its events when the world ticks it in the input step, so handlers attached just
  // after Show are there in time. Removing first keeps one handler per event when the same object
  // is shown again.
  interstitial->OnAdOpening.Unsubscribe(this);
  interstitial->OnAdOpening.Subscribe(this, [this] { onInterstitialEvent(); });
  interstitial->OnAdClosed.Unsubscribe(this);
  interstitial->OnAdClosed.Subscribe(this, [this] { onInterstitialCloseEvent(); });
}

// Does nothing, without a message, unless a video is loaded; HaveRewardVideo also guarantees the
// pointer is set.
void AdController::showRewardVideo() {
  if (blockAds || !HaveRewardVideo()) return;
  rewardBasedVideo->Show();
  rewardBasedVideo->OnAdRewarded.Unsubscribe(this);
  rewardBasedVideo->OnAdRewarded.Subscribe(this, [this](const engine::AdReward& reward) { onRewardedVideoEvent(reward); });
  rewardBasedVideo->OnAdClosed.Unsubscribe(this);
  rewardBasedVideo->OnAdClosed.Subscribe(this, [this] { onRewardedVideoSkippedEvent(); });
  WatchVideoLoads();
}

// Tells whether an ad is loaded, not whether it may be shown: showInterstitial also checks
// blockAds, useInter and the ad-free value.
bool AdController::CheckHaveInterAds() const { return interstitial && interstitial->IsLoaded(); }

bool AdController::HaveRewardVideo() const { return rewardBasedVideo != nullptr && rewardBasedVideo->IsLoaded(); }

void AdController::onInterstitialEvent() {}

// Loads the next interstitial as soon as this one closes, to have it ready for the next city.
void AdController::onInterstitialCloseEvent() { loadInterstitial(); }

void AdController::onRewardedVideoEvent(const engine::AdReward& reward) {
  char amount[32];
  // Prints whole amounts without trailing zeros, 10 rather than 10.000000; the longest result fits
  // the buffer. The amount is used for the log alone, as RewardVideo takes no argument.
  std::snprintf(amount, sizeof amount, "%.15g", reward.amount);
  engine::Log::Info("User rewarded with: " + std::string(amount) + " " + reward.type);
  loadRewardVideo();
  RewardVideo();
}

// Bound to OnAdClosed, so it answers the closing of a video, not specifically a skip.
void AdController::onRewardedVideoSkippedEvent() { loadRewardVideo(); }

void AdController::onRewardedVideoFailedEvent(const engine::AdFailedToLoadArgs& args) {
  // Counting comes before the delay is computed, so the first failure waits 2 s and the third 8 s.
  ++failedRewardLoads;
  const float delay = RetryDelay(failedRewardLoads);
  engine::Log::Info("Rewarded video failed to load (" + args.message + "); asking again in " +
                    std::to_string(static_cast<int>(delay)) + " s");
  // Cancelling first leaves a single retry pending however many failures arrive.
  CancelInvoke("loadRewardVideo");
  Invoke("loadRewardVideo", delay);
}

void AdController::onInterstitialFailedEvent(const engine::AdFailedToLoadArgs& args) {
  ++failedInterLoads;
  const float delay = RetryDelay(failedInterLoads);
  engine::Log::Info("Interstitial failed to load (" + args.message + "); asking again in " +
                    std::to_string(static_cast<int>(delay)) + " s");
  CancelInvoke("loadInterstitial");
  // The retry goes through loadInterstitial, which checks blockAds and the ad-free value again
  // when the wait is over.
  Invoke("loadInterstitial", delay);
}

void AdController::onBannerFailedEvent(const engine::AdFailedToLoadArgs& args) {
  ++failedBannerLoads;
  const float delay = RetryDelay(failedBannerLoads);
  engine::Log::Info("Banner failed to load (" + args.message + "); asking again in " +
                    std::to_string(static_cast<int>(delay)) + " s");
  CancelInvoke("retryBannerLoad");
  // Calls retryBannerLoad rather than showBannerAd, so the view is reused instead of being
  // destroyed and rebuilt on each attempt.
  Invoke("retryBannerLoad", delay);
}

}  // namespace game
