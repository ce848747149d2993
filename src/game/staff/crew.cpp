// The fireman crew in the staff roster (staff_roster.h): its saved level and stars, the price
// of a level and the crew panel; then GameManager's names for the staff buttons, which content
// binds.
#include <string>

#include "engine/reflect.h"
#include "engine/store/store.h"
#include "engine/world.h"
#include "game/bignum/string_math.h"
#include "game/core/game_manager.h"
#include "game/core/save_keys.h"
#include "game/core/scene_helpers.h"
#include "game/core/events.h"
#include "game/staff/staff_roster.h"
#include "game/staff/staff_upgrades.h"

namespace game {

void StaffRoster::ButFiremanUpgrade() {
  Emit(*game_.world(), PlayerActed{PlayerAction::OpenCrew});
  game_.PlayOneShot(game_.clipButtonTap);
  engine::Object* box = game_.boxFiremanUpgrade;
  if (box == nullptr) return;
  if (auto* panel = box->GetComponent<BoxFiremanUpgrade>()) panel->CallStart();
  SetShown(box, true);
}

void StaffRoster::UpdateFiremanData() {
  game_.store().SetInt(kKeyLevelFireman, game_.levelFireman);
  game_.store().SetInt(kKeyStarFireman, game_.starFireman);
  game_.store().Flush();
  SetText(game_.textLevelFireman, "Level " + std::to_string(game_.levelFireman));
}

std::string StaffRoster::GetFiremanMoneyUpgrade() const {
  if (game_.levelFireman <= 0) return "0";
  return StringMath::NhanSoNguyen(game_.upgradeFireman, std::to_string(game_.levelFireman));
}

// ---- GameManager's names, which content binds and the buildings call ----

void GameManager::ButFiremanUpgrade() { StaffRoster::Of(*this).ButFiremanUpgrade(); }

}  // namespace game
