#include "game/ads/ad_controller.h"

#include "engine/reflect.h"

namespace game {

AdController* AdController::instance = nullptr;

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

}  // namespace game
