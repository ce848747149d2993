/*
 * Copies the ad behaviour set in the scene into the world's ad network when the component wakes,
 * and does nothing in a world without one.
 */
#include "game/ads/local_ad_network_settings.h"

#include <algorithm>

#include "engine/ads/ad_network.h"
#include "engine/reflect.h"
#include "engine/world.h"

namespace game {

void LocalAdNetworkSettings::Awake() {
  engine::World* w = world();
  if (w == nullptr || !w->hasAds()) return;
  engine::AdNetworkSettings& s = w->ads().settings;
  // Out-of-range numbers are corrected on the way: a fillRate of 1.5 becomes 1 and a loadSeconds
  // of -2 becomes 0.
  s.fillRate = std::clamp(fillRate, 0.0f, 1.0f);
  s.loadSeconds = std::max(0.0f, loadSeconds);
  s.failPattern = failPattern;
  s.rewardedSeconds = std::max(0.0f, rewardedSeconds);
  s.interstitialSeconds = std::max(0.0f, interstitialSeconds);
}

void LocalAdNetworkSettings::Reflect(engine::Reflector& r) {
  r.Field("fillRate", fillRate);
  r.Field("loadSeconds", loadSeconds);
  r.Field("failPattern", failPattern);
  r.Field("rewardedSeconds", rewardedSeconds);
  r.Field("interstitialSeconds", interstitialSeconds);
}

}  // namespace game
