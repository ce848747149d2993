#include "game/buildings/box_building_upgrade.h"

#include "engine/reflect.h"
#include "game/content_components.h"

namespace game {

BoxBuildingUpgrade::BoxBuildingUpgrade() {
  // Behaviour comes with its issue.
  RegisterPendingCalls(*this, {"ButUpgrade", "ButAutoEarn", "ButAddManager", "ButUpdateManager", "ButCloseBox"});
}

void BoxBuildingUpgrade::Reflect(engine::Reflector& r) {
  r.Field("textName", textName);
  r.Field("textLevel", textLevel);
  r.Field("textIncome", textIncome);
  r.Field("textTime", textTime);
  r.Field("textLvManager", textLvManager);
  r.Field("butManagerEmpty", butManagerEmpty);
  r.Field("butManagerFull", butManagerFull);
  r.Field("butAutoEarn", butAutoEarn);
  r.Field("iconAutoEarn", iconAutoEarn);
  r.Field("textCostUpgrade", textCostUpgrade);
  r.Field("textCostAutoEarn", textCostAutoEarn);
  r.Field("iconBuilding", iconBuilding);
  r.Field("iconManager", iconManager);
}

}  // namespace game
