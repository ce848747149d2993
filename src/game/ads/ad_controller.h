#pragma once
// The advertising controller: ad-unit identifiers and switches set by the designer. Talking
// to the advertising SDK comes with the ads code.
#include <string>

#include "engine/component.h"

namespace game {

class AdController : public engine::Behaviour<AdController> {
 public:
  static AdController* instance;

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

  void Reflect(engine::Reflector& r) override;
};

}  // namespace game
