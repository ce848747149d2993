#pragma once
// The advertising SDK as the game sees it: banner views, interstitials and one shared
// rewarded video, each with load, is-loaded, show (and for banners hide and destroy) and the
// loaded / failed-to-load / opening / closed / rewarded events.
//
// This is a local ad network: nothing leaves the device. A load resolves after
// `loadSeconds`, filled or failed as the settings say, and an interstitial or a rewarded
// video "plays" as a full-screen overlay with a countdown and a close button. The overlay
// and the banners are plain data the app draws; while the overlay is up it takes the pointer,
// so the game underneath gets no touches.
//
// Everything runs on the main thread: World::Frame ticks the network in its input step, and
// every event is raised from there (never from inside the call that asked for it), so a
// handler may load or show again at once.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/math.h"
#include "engine/random.h"

namespace engine {

class Input;
struct Screen;
class LocalAdNetwork;

// A request built with no options; the local network reads none.
struct AdRequest {};

enum class AdSize { SmartBanner };  // full screen width, height chosen by the network
enum class AdPosition { Top, Bottom };
enum class AdFormat { Banner, Interstitial, RewardedVideo };
enum class AdLoadState { None, Loading, Loaded, Failed };

struct AdFailedToLoadArgs {
  std::string message;
};

struct AdReward {
  std::string type;
  double amount = 0;
};

// A list of handlers, at most one per subscriber. Unsubscribing and subscribing again is the
// way to make sure a handler is attached exactly once.
template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;
  // A second subscription of the same subscriber replaces its handler.
  void Subscribe(const void* subscriber, Handler handler) {
    for (auto& entry : handlers_)
      if (entry.first == subscriber) {
        entry.second = std::move(handler);
        return;
      }
    handlers_.emplace_back(subscriber, std::move(handler));
  }
  void Unsubscribe(const void* subscriber) {
    std::erase_if(handlers_, [&](const auto& entry) { return entry.first == subscriber; });
  }
  int subscriberCount() const { return static_cast<int>(handlers_.size()); }
  // Handlers may subscribe or unsubscribe while the event runs; they see the list as it was.
  void Raise(Args... args) const {
    const auto handlers = handlers_;
    for (const auto& entry : handlers) entry.second(args...);
  }

 private:
  std::vector<std::pair<const void*, Handler>> handlers_;
};

// What every ad object shares: its unit, its load and the events of a load.
class AdObject {
 public:
  virtual ~AdObject() = default;
  const std::string& adUnitId() const { return adUnitId_; }
  AdLoadState loadState() const { return loadState_; }
  // Load calls made on this object, including those that joined a load already running.
  int loadRequests() const { return loadRequests_; }

  AdEvent<> OnAdLoaded;
  AdEvent<const AdFailedToLoadArgs&> OnAdFailedToLoad;

 protected:
  AdObject(LocalAdNetwork& network, std::string adUnitId) : network_(network), adUnitId_(std::move(adUnitId)) {}
  void StartLoad();

  LocalAdNetwork& network_;
  std::string adUnitId_;
  AdLoadState loadState_ = AdLoadState::None;
  float loadLeft_ = 0;
  int loadRequests_ = 0;
  bool destroyed_ = false;

 private:
  friend class LocalAdNetwork;
};

class BannerView : public AdObject {
 public:
  BannerView(LocalAdNetwork& network, std::string adUnitId, AdSize size, AdPosition position)
      : AdObject(network, std::move(adUnitId)), size_(size), position_(position) {}
  // A banner shows itself once loaded, unless hidden.
  void LoadAd(const AdRequest& request);
  void Hide() { hidden_ = true; }
  void Show() { hidden_ = false; }
  // Gone for good: no more loads or events.
  void Destroy();

  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }
  bool hidden() const { return hidden_; }
  bool destroyed() const { return destroyed_; }
  bool onScreen() const { return !destroyed_ && !hidden_ && loadState_ == AdLoadState::Loaded; }

 private:
  AdSize size_;
  AdPosition position_;
  bool hidden_ = false;
};

class InterstitialAd : public AdObject {
 public:
  InterstitialAd(LocalAdNetwork& network, std::string adUnitId) : AdObject(network, std::move(adUnitId)) {}
  void LoadAd(const AdRequest& request);
  bool IsLoaded() const { return !destroyed_ && loadState_ == AdLoadState::Loaded; }
  // Shows nothing unless loaded and no other ad is on screen. A shown ad is used up.
  void Show();
  void Destroy();

  AdEvent<> OnAdOpening;
  AdEvent<> OnAdClosed;
};

// The one shared rewarded-video object of the network.
class RewardBasedVideoAd : public AdObject {
 public:
  explicit RewardBasedVideoAd(LocalAdNetwork& network) : AdObject(network, "") {}
  // Loads the next video for a unit. While a load runs, a second call joins it; a loaded video
  // stays loaded. A new load may start while a video is playing.
  void LoadAd(const AdRequest& request, const std::string& adUnitId);
  bool IsLoaded() const { return loadState_ == AdLoadState::Loaded; }
  void Show();

  AdEvent<> OnAdOpening;
  // Raised once per shown video, when its countdown ends; never for a video closed early.
  AdEvent<const AdReward&> OnAdRewarded;
  // Raised after every shown video, rewarded or not.
  AdEvent<> OnAdClosed;
};

struct AdNetworkSettings {
  // Chance in [0, 1] that a load is filled; the draw comes from the network's own generator,
  // so ads never change the game's random sequence.
  float fillRate = 1.0f;
  float loadSeconds = 1.0f;          // from a load to its loaded / failed event
  float rewardedSeconds = 15.0f;     // a rewarded video's countdown; the reward is earned at its end
  float interstitialSeconds = 5.0f;  // an interstitial's countdown; the close button shows at its end
  int failNextLoads = 0;             // the next N loads fail whatever the fill rate
  // Then one character per load, used up in order: 'x' fails that load, any other leaves it
  // to the fill rate ("x" fails the first load, "..x" the third).
  std::string failPattern = {};
  std::vector<std::string> knownUnits = {};  // when not empty, a load for any other unit fails
  std::string rewardType = "Reward";
  double rewardAmount = 1;
  uint32_t seed = 1;
};

// The full-screen ad on show, as the app draws it.
struct AdOverlay {
  bool showing = false;
  AdFormat format = AdFormat::Interstitial;
  std::string adUnitId;
  float duration = 0;
  float secondsLeft = 0;
  bool rewardEarned = false;
  // The close button works from the start for a rewarded video (closing early forfeits the
  // reward) and once the countdown is over for an interstitial.
  bool canClose = false;
};

class LocalAdNetwork {
 public:
  explicit LocalAdNetwork(AdNetworkSettings settings = {});
  LocalAdNetwork(const LocalAdNetwork&) = delete;
  LocalAdNetwork& operator=(const LocalAdNetwork&) = delete;

  // Tests may change the settings at any time; loads already running keep their time.
  AdNetworkSettings settings;

  std::shared_ptr<BannerView> CreateBanner(std::string adUnitId, AdSize size, AdPosition position);
  std::shared_ptr<InterstitialAd> CreateInterstitial(std::string adUnitId);
  RewardBasedVideoAd& rewardBasedVideo() { return rewarded_; }

  // World::Frame, input step: the overlay takes the pointer while it is up (returns true
  // then, and the game's UI step is skipped); then loads and the countdown move on by the
  // frame's unscaled time.
  bool HandleInput(Input& input, const Screen& screen);
  void Tick(float seconds);

  const AdOverlay& overlay() const { return overlay_; }
  // The close button. Returns false (and changes nothing) when no ad is up or it cannot be
  // closed yet.
  bool CloseOverlay();
  // Screen pixels, origin bottom left.
  static Rect CloseButtonRect(const Screen& screen);
  static Rect BannerRect(const BannerView& banner, const Screen& screen);
  // Banners that exist and are not destroyed, for drawing.
  std::vector<const BannerView*> banners() const;

  // Used by the ad objects: puts one on screen when nothing else is.
  bool BeginShow(AdObject& object, AdFormat format);

 private:
  void Resolve(AdObject& object);
  bool TakePatternFailure();  // the next character of failPattern, used up

  RewardBasedVideoAd rewarded_{*this};
  std::vector<std::weak_ptr<BannerView>> banners_;
  std::vector<std::weak_ptr<InterstitialAd>> interstitials_;
  // Tick's working lists, kept so a tick allocates nothing.
  std::vector<std::shared_ptr<AdObject>> tickLive_;
  std::vector<AdObject*> tickDue_;
  // The ad on show is kept alive until it closes, even if the game drops it.
  std::shared_ptr<InterstitialAd> showingInterstitial_;
  AdOverlay overlay_;
  bool pointerPressedOnClose_ = false;
  Random random_;
};

}  // namespace engine
