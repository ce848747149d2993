#include "game/staff/manager_list.h"

#include "engine/reflect.h"
#include "game/buildings/box_building_upgrade.h"
#include "game/content_components.h"

namespace game {

// The handlers are registered now so content can bind its buttons; they do nothing yet.
BoxManagerList::BoxManagerList() { RegisterPendingCalls(*this, {"ButCloseBox"}); }

void BoxManagerList::Reflect(engine::Reflector& r) {
  r.Field("itemManager", itemManager);
  r.Field("showList", showList);
  r.Field("showNoManager", showNoManager);
}

ItemManager::ItemManager() { RegisterPendingCalls(*this, {"ButItemClick"}); }

void ItemManager::Reflect(engine::Reflector& r) {
  r.Field("textClass", textClass);
  r.Field("textLevel", textLevel);
  r.Field("listStars", listStars);
  r.Field("flagManager", flagManager);
  r.Field("iconManager", iconManager);
  r.Field("showWorking", showWorking);
}

BoxConfirmManager::BoxConfirmManager() { RegisterPendingCalls(*this, {"ButConfirm", "ButCloseBox"}); }

void BoxConfirmManager::Reflect(engine::Reflector& r) {
  r.Field("iconBuilding", iconBuilding);
  r.Field("iconManager", iconManager);
  r.Field("textInformation", textInformation);
}

}  // namespace game
