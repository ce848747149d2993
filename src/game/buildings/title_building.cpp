#include "game/buildings/title_building.h"

#include "engine/reflect.h"
#include "game/buildings/building_manager.h"
#include "game/content_components.h"

namespace game {

TitleBuilding::TitleBuilding() {
  // Behaviour comes with its issue.
  RegisterPendingCalls(*this, {"ButFire", "ButEarn", "ButUpgrade", "ButBurnState", "ButChangeState"});
}

void TitleBuilding::Reflect(engine::Reflector& r) {
  r.Field("myBuilding", myBuilding);
  r.Field("stateButton", stateButton);
  r.Field("butFire", butFire);
  r.Field("butUpgrade", butUpgrade);
  r.Field("butEarn", butEarn);
  r.Field("fireState", fireState);
  r.Field("upgradeState", upgradeState);
  r.Field("earnState", earnState);
  r.Field("textState", textState);
  r.Field("burnMoney", burnMoney);
  r.Field("earMoney", earMoney);
  r.Field("numFireman", numFireman);
  r.Field("processFire", processFire);
  r.Field("processEarn", processEarn);
  r.Field("processEarnSpeed", processEarnSpeed);
  r.Field("iconManager", iconManager);
  r.Field("iconNoManager", iconNoManager);
}

}  // namespace game
