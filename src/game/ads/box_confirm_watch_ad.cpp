#include "game/ads/box_confirm_watch_ad.h"

#include "engine/reflect.h"
#include "game/content_components.h"

namespace game {

// The handlers are registered now so content can bind its buttons; they do nothing yet.
BoxConfirmWatchAd::BoxConfirmWatchAd() { RegisterPendingCalls(*this, {"ButConfirm", "ButCloseBox"}); }

void BoxConfirmWatchAd::Reflect(engine::Reflector& r) {
  r.Field("iconReward", iconReward);
  r.Field("textReward", textReward);
  r.Field("textDetail", textDetail);
  r.Field("typeLootBox", typeLootBox);
  r.Field("typeGold", typeGold);
  r.Field("typeDiamond", typeDiamond);
  r.Field("typeSpin", typeSpin);
  r.Field("typeXIncome", typeXIncome);
  r.Field("typeGoldTruck", typeGoldTruck);
  r.Field("typeMoney", typeMoney);
}

}  // namespace game
