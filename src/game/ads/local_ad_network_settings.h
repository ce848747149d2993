#pragma once
// The local ad network's behaviour as a designer sets it in the scene: how often a load is
// filled, how long a load takes, which of the first loads fail, and how long the ads run.
// Applied to the network once, when the scene is created; a script's "ads" step can change
// the network later in the run.
#include <string>

#include "engine/component.h"

namespace game {

class LocalAdNetworkSettings : public engine::Behaviour<LocalAdNetworkSettings> {
 public:
  float fillRate = 1.0f;             // chance in [0, 1] that a load is filled
  float loadSeconds = 1.0f;          // from a load to its loaded / failed event
  std::string failPattern;           // one character per load from the first: 'x' fails it
  float rewardedSeconds = 15.0f;     // a rewarded video's countdown
  float interstitialSeconds = 5.0f;  // until an interstitial can be closed

  void Awake() override;
  void Reflect(engine::Reflector& r) override;
};

}  // namespace game
