#include "game/buildings/box_confirm_fire.h"

#include "engine/reflect.h"
#include "game/content_components.h"

namespace game {

BoxConfirmFire::BoxConfirmFire() {
  // Behaviour comes with its issue.
  RegisterPendingCalls(*this, {"ButConfirm", "ButCloseBox"});
}

void BoxConfirmFire::Reflect(engine::Reflector& r) {
  r.Field("iconBuilding", iconBuilding);
  r.Field("textName", textName);
  r.Field("textCost", textCost);
  r.Field("butConfirm", butConfirm);
  r.Money("costFireFight", costFireFight);
}

}  // namespace game
