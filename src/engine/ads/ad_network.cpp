/*
 * Simulates an ad network locally: loads succeed or fail by configured rules, and full-screen ads
 * run as a timed overlay. LoadAd only marks an ad as loading; Tick counts the time down, resolves
 * the load and raises its event. Show hands a loaded ad to BeginShow, after which Tick runs the
 * overlay's countdown and HandleInput or CloseOverlay ends it. Tick therefore has to run
 * regularly, or loads stay pending and interstitials cannot be closed.
 */
#include "engine/ads/ad_network.h"

#include <algorithm>
#include <set>

#include "engine/input.h"
#include "engine/screen.h"

namespace engine {

// Counts each request, even one ignored because the ad is destroyed, loading or already loaded. A
// failed or already shown ad may load again.
void AdObject::StartLoad() {
  ++loadRequests_;
  if (destroyed_ || loadState_ == AdLoadState::Loading || loadState_ == AdLoadState::Loaded) return;
  loadState_ = AdLoadState::Loading;
  loadLeft_ = network_.settings.loadSeconds;
}

void BannerView::LoadAd(const AdRequest&) { StartLoad(); }

void BannerView::Destroy() {
  destroyed_ = true;
  loadState_ = AdLoadState::None;
}

void InterstitialAd::LoadAd(const AdRequest&) { StartLoad(); }

// BeginShow is asked before the load is spent, so an ad refused because another is on screen stays
// loaded for a later try. The state is cleared before the event, so a handler can already request
// the next load.
void InterstitialAd::Show() {
  if (!IsLoaded()) return;
  if (!network_.BeginShow(*this, AdFormat::Interstitial)) return;
  loadState_ = AdLoadState::None;  // one load, one show
  OnAdOpening.Raise();
}

void InterstitialAd::Destroy() {
  destroyed_ = true;
  loadState_ = AdLoadState::None;
}

void RewardBasedVideoAd::LoadAd(const AdRequest&, const std::string& adUnitId) {
  // A load under way or ready keeps the unit it was requested for; StartLoad ignores the new
  // request in those states.
  if (loadState_ != AdLoadState::Loading && loadState_ != AdLoadState::Loaded) adUnitId_ = adUnitId;
  StartLoad();
}

void RewardBasedVideoAd::Show() {
  if (!IsLoaded()) return;
  if (!network_.BeginShow(*this, AdFormat::RewardedVideo)) return;
  loadState_ = AdLoadState::None;
  OnAdOpening.Raise();
}

// The seed is taken from the member because s has been moved from, which needs settings to be
// declared before random_.
LocalAdNetwork::LocalAdNetwork(AdNetworkSettings s) : settings(std::move(s)), random_(settings.seed) {}

std::shared_ptr<BannerView> LocalAdNetwork::CreateBanner(std::string adUnitId, AdSize size, AdPosition position) {
  auto banner = std::make_shared<BannerView>(*this, std::move(adUnitId), size, position);
  // The network holds only a weak reference: the caller owns the ad, and one that is let go drops
  // out of the lists in Tick.
  banners_.push_back(banner);
  return banner;
}

std::shared_ptr<InterstitialAd> LocalAdNetwork::CreateInterstitial(std::string adUnitId) {
  auto interstitial = std::make_shared<InterstitialAd>(*this, std::move(adUnitId));
  interstitials_.push_back(interstitial);
  return interstitial;
}

bool LocalAdNetwork::BeginShow(AdObject& object, AdFormat format) {
  if (overlay_.showing) return false;  // one full-screen ad at a time
  if (format == AdFormat::Interstitial) {
    // Holds a strong reference while the ad is on screen, so it can still raise OnAdClosed if its
    // owner lets go of it meanwhile.
    for (const auto& weak : interstitials_)
      if (auto live = weak.lock(); live.get() == &object) showingInterstitial_ = live;
  }
  overlay_ = {};
  overlay_.showing = true;
  overlay_.format = format;
  overlay_.adUnitId = object.adUnitId();
  overlay_.duration = std::max(0.0f, format == AdFormat::RewardedVideo ? settings.rewardedSeconds : settings.interstitialSeconds);
  overlay_.secondsLeft = overlay_.duration;
  // A rewarded video can be closed at once, giving up the reward if time is left; an interstitial
  // has to wait until Tick has run its countdown to zero.
  overlay_.canClose = format == AdFormat::RewardedVideo;
  pointerPressedOnClose_ = false;
  return true;
}

bool LocalAdNetwork::CloseOverlay() {
  if (!overlay_.showing || !overlay_.canClose) return false;
  const AdFormat format = overlay_.format;
  overlay_.showing = false;
  pointerPressedOnClose_ = false;
  if (format == AdFormat::RewardedVideo) {
    rewarded_.OnAdClosed.Raise();
  } else {
    // Moved out before the event, so a handler that shows another interstitial can fill the member
    // again while this one stays alive.
    std::shared_ptr<InterstitialAd> closed = std::move(showingInterstitial_);
    if (closed && !closed->destroyed_) closed->OnAdClosed.Raise();
  }
  return true;
}

Rect LocalAdNetwork::CloseButtonRect(const Screen& screen) {
  // A square in the top-right corner, sized for a thumb on a phone.
  const float side = 96, margin = 24;
  // Here y grows upwards: a 720x1280 screen gives x = 720 - 24 - 96 = 600 and y = 1280 - 24 - 96 =
  // 1160.
  return {static_cast<float>(screen.width) - margin - side, static_cast<float>(screen.height) - margin - side, side, side};
}

Rect LocalAdNetwork::BannerRect(const BannerView& banner, const Screen& screen) {
  // Smart banner: the full width; 50 px on short screens, 90 px on tall ones.
  const float height = screen.height > 720 ? 90.0f : 50.0f;
  const float y = banner.position() == AdPosition::Top ? static_cast<float>(screen.height) - height : 0.0f;
  return {0, y, static_cast<float>(screen.width), height};
}

std::vector<const BannerView*> LocalAdNetwork::banners() const {
  std::vector<const BannerView*> out;
  for (const auto& weak : banners_)
    if (auto live = weak.lock(); live && !live->destroyed()) out.push_back(live.get());
  return out;
}

// Returns true whenever an overlay was showing at the start of the call, including the call in
// which it is closed.
bool LocalAdNetwork::HandleInput(Input& input, const Screen& screen) {
  if (!overlay_.showing) return false;
  // The overlay covers the whole screen: every pointer and finger is over it.
  std::set<int> fingers;
  for (const Touch& t : input.touches()) fingers.insert(t.fingerId);
  input.SetPointerOverUi(true, std::move(fingers));
  const Rect close = CloseButtonRect(screen);
  if (input.GetMouseButtonDown(0)) pointerPressedOnClose_ = close.Contains(input.mousePosition());
  if (input.GetMouseButtonUp(0)) {
    // Like a button: pressed and released on the close box.
    if (pointerPressedOnClose_ && close.Contains(input.mousePosition())) CloseOverlay();
    pointerPressedOnClose_ = false;
  }
  return true;
}

// Uses up one character per load: "x.x" fails, passes, then fails, after which the pattern is
// empty and has no more effect. Must not be called with an empty pattern; Resolve checks that
// first.
bool LocalAdNetwork::TakePatternFailure() {
  const bool fail = settings.failPattern.front() == 'x';
  settings.failPattern.erase(0, 1);
  return fail;
}

// The first matching rule decides, so a load refused for its unit uses up neither failNextLoads
// nor a pattern character. A random number is drawn only when fillRate is below 1.
void LocalAdNetwork::Resolve(AdObject& object) {
  std::string failure;
  if (object.adUnitId().empty()) {
    failure = "Invalid ad unit: empty identifier";
  } else if (!settings.knownUnits.empty() &&
             std::find(settings.knownUnits.begin(), settings.knownUnits.end(), object.adUnitId()) == settings.knownUnits.end()) {
    failure = "Invalid ad unit: " + object.adUnitId();
  } else if (settings.failNextLoads > 0) {
    --settings.failNextLoads;
    failure = "Network error";
  } else if (!settings.failPattern.empty() && TakePatternFailure()) {
    failure = "Network error";
  } else if (settings.fillRate < 1.0f && !(random_.Value() < settings.fillRate)) {
    failure = "No fill";
  }
  if (failure.empty()) {
    object.loadState_ = AdLoadState::Loaded;
    object.OnAdLoaded.Raise();
  } else {
    object.loadState_ = AdLoadState::Failed;
    object.OnAdFailedToLoad.Raise(AdFailedToLoadArgs{failure});
  }
}

void LocalAdNetwork::Tick(float seconds) {
  if (seconds < 0) seconds = 0;
  // Take the list of loads to resolve first: a handler that loads again starts a new load,
  // which resolves on a later tick, not in this one.
  std::vector<std::shared_ptr<AdObject>>& live = tickLive_;  // holds them through the handlers
  // Both lists are members reused by each call, so a handler must not call Tick: that would clear
  // them during the loop below.
  std::vector<AdObject*>& due = tickDue_;
  live.clear();
  due.clear();
  auto step = [&](AdObject& object) {
    if (object.destroyed_ || object.loadState_ != AdLoadState::Loading) return;
    object.loadLeft_ -= seconds;
    // With 0.5 seconds to load and ticks of 0.2, the load comes due on the third tick.
    if (object.loadLeft_ <= 0) due.push_back(&object);
  };
  step(rewarded_);
  for (const auto& weak : interstitials_)
    if (auto object = weak.lock()) {
      step(*object);
      live.push_back(object);
    }
  for (const auto& weak : banners_)
    if (auto object = weak.lock()) {
      step(*object);
      live.push_back(object);
    }
  std::erase_if(interstitials_, [](const auto& weak) { return weak.expired(); });
  std::erase_if(banners_, [](const auto& weak) { return weak.expired(); });
  // Checked again because a handler run earlier in this loop may have destroyed the ad.
  for (AdObject* object : due)
    if (!object->destroyed_ && object->loadState_ == AdLoadState::Loading) Resolve(*object);

  // Runs after the loads, so an ad shown from a load handler already loses this tick's seconds.
  if (overlay_.showing) {
    overlay_.secondsLeft = std::max(0.0f, overlay_.secondsLeft - seconds);
    if (overlay_.secondsLeft <= 0) {
      if (overlay_.format == AdFormat::RewardedVideo) {
        // The overlay stays up at zero until it is closed, so this is reached on each tick; the
        // flag keeps the reward to one per show.
        if (!overlay_.rewardEarned) {
          overlay_.rewardEarned = true;
          rewarded_.OnAdRewarded.Raise(AdReward{settings.rewardType, settings.rewardAmount});
        }
      } else {
        overlay_.canClose = true;
      }
    }
  }
  live.clear();  // the ads destroyed meanwhile go now, as they would with a local list
  due.clear();
}

}  // namespace engine
