#include "game/staff/staff_upgrades.h"

#include "engine/reflect.h"
#include "game/content_components.h"

namespace game {

// The handlers are registered now so content can bind its buttons; they do nothing yet.
BoxManagerUpgrade::BoxManagerUpgrade() {
  RegisterPendingCalls(*this, {"ButUpgrade", "UpgradeStar", "ButCloseBox"});
}

void BoxManagerUpgrade::Reflect(engine::Reflector& r) {
  r.Field("textClass", textClass);
  r.Field("textName", textName);
  r.Field("textLevel", textLevel);
  r.Field("textIncome", textIncome);
  r.Field("textUpgrade", textUpgrade);
  r.Field("skillItem", skillItem);
  r.Field("listStars", listStars);
  r.Field("iconFlag", iconFlag);
  r.Field("iconManager", iconManager);
  r.Field("butUpgradeStar", butUpgradeStar);
}

BoxFiremanUpgrade::BoxFiremanUpgrade() {
  RegisterPendingCalls(*this, {"ButUpgrade", "UpgradeStar", "ButUseBoost", "ButCloseBox"});
}

void BoxFiremanUpgrade::Reflect(engine::Reflector& r) {
  r.Field("textLevel", textLevel);
  r.Field("textSpeedMove", textSpeedMove);
  r.Field("textSpeedFire", textSpeedFire);
  r.Field("textUpgrade", textUpgrade);
  r.Field("listStars", listStars);
  r.Field("butUpgradeStar", butUpgradeStar);
  r.Field("butUseBoost", butUseBoost);
}

}  // namespace game
