// The fireman crew on GameManager: its saved level and stars, the price of a level, and the
// staff buttons of the main screen.
#include <string>

#include "engine/reflect.h"
#include "engine/store/store.h"
#include "engine/world.h"
#include "game/bignum/string_math.h"
#include "game/core/game_manager.h"
#include "game/core/save_keys.h"
#include "game/core/scene_helpers.h"
#include "game/core/events.h"
#include "game/staff/staff_upgrades.h"

namespace game {

void GameManager::ButFiremanUpgrade() {
  Emit(PlayerActed{PlayerAction::OpenCrew});
  PlayOneShot(clipButtonTap);
  if (boxFiremanUpgrade == nullptr) return;
  if (auto* box = boxFiremanUpgrade->GetComponent<BoxFiremanUpgrade>()) box->CallStart();
  SetShown(boxFiremanUpgrade, true);
}

void GameManager::UpdateFiremanData() {
  store().SetInt(kKeyLevelFireman, levelFireman);
  store().SetInt(kKeyStarFireman, starFireman);
  store().Flush();
  SetText(textLevelFireman, "Level " + std::to_string(levelFireman));
}

std::string GameManager::GetFiremanMoneyUpgrade() const {
  if (levelFireman <= 0) return "0";
  return StringMath::NhanSoNguyen(upgradeFireman, std::to_string(levelFireman));
}

void GameManager::ReflectStaff(engine::Reflector& r) { r.Money("upgradeFireman", upgradeFireman); }

void GameManager::RegisterStaffCalls() {
  RegisterCall("ButManagerList", &GameManager::ButManagerList);
  RegisterCall("ButFiremanUpgrade", &GameManager::ButFiremanUpgrade);
}

}  // namespace game
