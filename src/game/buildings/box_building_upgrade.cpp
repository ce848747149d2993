/*
 * Drives the upgrade panel for one BuildingManager at a time. CallStart binds the building and
 * fills the widgets; until then the handlers that need a building return at once. The button
 * handlers are registered by name, take payment from the GameManager's wallet, change the building
 * through its own methods and redraw from it, so the panel keeps no figures of its own. Requests
 * for the staff's panels and reports of what the player did go out as events on the world.
 */
#include "game/buildings/box_building_upgrade.h"

#include <cstdint>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "game/bignum/string_math.h"
#include "game/buildings/building_manager.h"
#include "game/buildings/title_building.h"
#include "game/core/game_manager.h"
#include "game/core/scene_helpers.h"
#include "game/core/events.h"
#include "game/core/tutorial.h"

namespace game {

// A timeCooldown of 10 s at level 3 without a manager gives 10 - 0.4 = 9.6, shown as "10"; the
// income record still runs on 9.6.
std::string CycleText(float seconds) { return std::to_string(engine::RoundToInt(seconds)); }

BoxBuildingUpgrade::BoxBuildingUpgrade() {
  RegisterCall("ButUpgrade", &BoxBuildingUpgrade::ButUpgrade);
  RegisterCall("ButAutoEarn", &BoxBuildingUpgrade::ButAutoEarn);
  RegisterCall("ButAddManager", &BoxBuildingUpgrade::ButAddManager);
  RegisterCall("ButUpdateManager", &BoxBuildingUpgrade::ButUpdateManager);
  RegisterCall("ButCloseBox", &BoxBuildingUpgrade::ButCloseBox);
}

// Income (never doubled here), cycle and next price of the building.
void BoxBuildingUpgrade::ShowFigures() {
  SetText(textLevel, std::to_string(myBuilding->levelBuilding));
  SetText(textIncome, ShortAmount(myBuilding->GetBuildingIncome(), true));
  SetText(textTime, CycleText(myBuilding->GetTimeCooldow(myBuilding->levelBuilding)));
  SetText(textCostUpgrade, ShortAmount(myBuilding->GetMoneyUpgrade(myBuilding->levelBuilding), true));
}

// Manager() is null both for idManager -1 and for an index outside the roster, so either one shows
// the empty slot.
void BoxBuildingUpgrade::ShowManagerSlot() {
  const ManagerCharacter* manager = myBuilding->Manager();
  SetShown(butManagerEmpty, manager == nullptr);
  SetShown(butManagerFull, manager != nullptr);
  if (manager == nullptr) {
    SetText(textLvManager, "No!");
    return;
  }
  SetSprite(iconManager, manager->iconFull);
  SetText(textLvManager, "Level " + std::to_string(manager->level));
}

void BoxBuildingUpgrade::CallStart(BuildingManager* buildingInput) {
  // Stored before the null check, so passing null unbinds the previous building and leaves its
  // texts standing.
  myBuilding = buildingInput;
  if (myBuilding == nullptr) return;
  SetSprite(iconBuilding, myBuilding->iconBuilding);
  SetText(textName, myBuilding->nameBuilding);
  ShowManagerSlot();
  ShowFigures();
  SetShown(iconAutoEarn, myBuilding->GetEarnAuto());
}

void BoxBuildingUpgrade::ButUpgrade() {
  GameManager* gm = GameManager::Of(world());
  if (gm == nullptr || myBuilding == nullptr) return;
  // Sent before the level and wallet checks, so a tap that buys nothing is reported too;
  // BuildingUpgraded below marks a real purchase.
  Emit(*world(), PlayerActed{PlayerAction::UpgradeBuilding, myBuilding->idBuilding});
  if (myBuilding->levelBuilding == INT32_MAX) return;  // the saved level cannot grow further
  // The price is costUpgrade times the current level, so it must be read before the level rises:
  // at a cost of 50, going from level 3 to 4 takes 150, and ShowFigures then offers 200.
  const std::string price = myBuilding->GetMoneyUpgrade(myBuilding->levelBuilding);
  if (!gm->wallet().Spend(Currency::Money, price)) return;
  gm->PlayOneShot(gm->clipUpgradeBuilding);
  // The level has to rise before UpdateLevelBuilding, which derives the record's cycle and profit
  // from it and saves it.
  myBuilding->levelBuilding += 1;
  myBuilding->UpdateLevelBuilding();
  ShowFigures();
  Emit(*world(), BuildingUpgraded{myBuilding->idBuilding, myBuilding->levelBuilding});
}

void BoxBuildingUpgrade::ButAutoEarn() {
  GameManager* gm = GameManager::Of(world());
  if (gm == nullptr || myBuilding == nullptr) return;
  if (!gm->wallet().Spend(Currency::Money, myBuilding->costAutoEarn)) return;
  myBuilding->UpdateEarnAuto();
  if (myBuilding->myTitle != nullptr) myBuilding->myTitle->ButEarn();
  SetShown(butAutoEarn, false);
}

void BoxBuildingUpgrade::ButAddManager() {
  GameManager* gm = GameManager::Of(world());
  if (gm == nullptr) return;
  // A refused tap stops here, before the event and the sound. A missing building does not stop it:
  // the event then carries id 0.
  if (!TutorialAllows(GameManager::Of(world()), PlayerAction::AddManager)) return;
  Emit(*world(), PlayerActed{PlayerAction::AddManager, myBuilding != nullptr ? myBuilding->idBuilding : 0});
  gm->PlayOneShot(gm->clipButtonTap);
  Emit(*world(), ManagerListAsked{this});
}

void BoxBuildingUpgrade::ButUpdateManager() {
  GameManager* gm = GameManager::Of(world());
  if (gm == nullptr || myBuilding == nullptr) return;
  Emit(*world(), PlayerActed{PlayerAction::OpenManagerCard, myBuilding->idBuilding});
  gm->PlayOneShot(gm->clipButtonTap);
  Emit(*world(), ManagerCardAsked{myBuilding->idManager});
}

void BoxBuildingUpgrade::ButCloseBox() {
  GameManager* gm = GameManager::Of(world());
  if (gm != nullptr) {
    Emit(*world(), PlayerActed{PlayerAction::CloseBuilding, myBuilding != nullptr ? myBuilding->idBuilding : 0});
    gm->PlayOneShot(gm->clipCloseBox);
  }
  // Outside the check, so the panel closes even without a GameManager.
  object()->SetActive(false);
}

void BoxBuildingUpgrade::UpdateManager(int newIdManager) {
  if (myBuilding == nullptr) return;
  // Saves the new index, updates the label and the income record, and takes the manager off
  // another building that had it. The panel reads its figures back from the building, so its own
  // refresh has to follow.
  myBuilding->UpdateManager(newIdManager);
  ShowManagerSlot();
  // Manager quests name a roster index; re-applying the same manager counts again.
  if (myBuilding->Manager() != nullptr) Emit(*world(), ManagerPlaced{myBuilding->idBuilding, newIdManager});
  // Level and upgrade price do not depend on the manager, so ShowFigures is not needed. With
  // timeCooldown 10 at level 1, a two-star manager cuts the cycle to 10 - 3 * 2 = 4 s; it cannot
  // fall below 1 s.
  SetText(textIncome, ShortAmount(myBuilding->GetBuildingIncome(), true));
  SetText(textTime, CycleText(myBuilding->GetTimeCooldow(myBuilding->levelBuilding)));
  myBuilding->UpdateEarnAuto();
  if (myBuilding->myTitle != nullptr) myBuilding->myTitle->ButEarn();
  SetShown(iconAutoEarn, myBuilding->GetEarnAuto());
}

// The shown cycle and the record's totalTime both come from GetTimeCooldow, so they must be
// refreshed together to agree.
void BoxBuildingUpgrade::UpdateStar() {
  if (myBuilding == nullptr) return;
  SetText(textTime, CycleText(myBuilding->GetTimeCooldow(myBuilding->levelBuilding)));
  myBuilding->UpdateStarManager();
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
