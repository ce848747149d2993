/*
 * Fills and runs the panel that lists managers, either for browsing or for placing one on a
 * building. CallStart picks the mode by its opener and builds a row per matching manager; a row's
 * click comes back to ButManagerClick with the roster position. Browsing opens the manager's card,
 * while placing goes to ApplyManager, directly or by way of the confirm box when the manager
 * already runs another building. The code uses a manager's roster position and its idManager as
 * the same number, so the two must agree.
 */
#include "game/staff/manager_list.h"

#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/world.h"
#include "game/buildings/box_building_upgrade.h"
#include "game/buildings/building_manager.h"
#include "game/core/game_manager.h"
#include "game/core/scene_helpers.h"
#include "game/core/events.h"
#include "game/staff/staff_helpers.h"
#include "game/staff/staff_roster.h"
#include "game/staff/staff_upgrades.h"

namespace game {

namespace {

// A null result also covers a missing GameManager, so callers may use gm freely once they hold an
// entry. The pointer leads into listManager and must not be kept across a change of that list.
const ManagerCharacter* RosterEntry(const GameManager* gm, int index) {
  if (gm == nullptr || index < 0 || index >= static_cast<int>(gm->listManager.size())) return nullptr;
  return &gm->listManager[index];
}

}  // namespace

// ---- BoxManagerList ------------------------------------------------------------------------

BoxManagerList::BoxManagerList() { RegisterCall("ButCloseBox", &BoxManagerList::ButCloseBox); }

// New rows are made beside the template, so its parent is the container and needs no field of its
// own.
engine::Object* BoxManagerList::Rows() const { return itemManager != nullptr ? itemManager->parent() : nullptr; }

// Gives the row its roster position and the way back to this list, without which its click does
// nothing. The working mark is lit when a building in any city holds this manager, not just the
// opener's.
void BoxManagerList::FillRow(ItemManager& row, int indexManager) {
  const GameManager* gm = GameManager::Of(world());
  const ManagerCharacter* manager = RosterEntry(gm, indexManager);
  if (manager == nullptr) return;
  row.indexManager = indexManager;
  row.myBoxManagerList = this;
  SetText(row.textClass, ClassText(manager->classType));
  SetText(row.textName, manager->nameManager);
  SetText(row.textLevel, "Level " + std::to_string(manager->level));
  ShowStars(row.listStars, manager->star, false);
  SetSprite(row.iconManager, manager->iconFull);
  SetSprite(row.flagManager, CountryIcon(*gm, manager->flag));
  SetShown(row.showWorking, FindBuildingOf(*gm, manager->idManager) != nullptr);
}

// Rebuilds the rows from scratch on each opening. With showAll set, typeSkill is ignored and each
// unlocked manager gets a row; otherwise a manager needs that skill among its own.
void BoxManagerList::CallStart(BoxBuildingUpgrade* boxBuildingUpgrade, bool showAll, SkillManagement typeSkill) {
  myBoxBuildingUpgrade = boxBuildingUpgrade;
  const GameManager* gm = GameManager::Of(world());
  engine::Object* rows = Rows();
  int made = 0;
  if (gm != nullptr && rows != nullptr) {
    // Every row but the template goes; a template the content put elsewhere than first stays.
    for (int k = rows->ChildCount() - 1; k >= 0; --k) {
      // Walking from the last child down keeps the remaining indices right whether or not Destroy
      // takes the child out at once.
      engine::Object* child = rows->Child(k);
      if (child != itemManager) world()->Destroy(child);
    }
    // The template is switched on while copies are taken from it and hidden again afterwards, so
    // it does not show as an empty row.
    itemManager->SetActive(true);
    for (int i = 0; i < static_cast<int>(gm->listManager.size()); ++i) {
      const ManagerCharacter& manager = gm->listManager[i];
      if (!manager.unlocked) continue;
      if (!showAll) {
        bool runs = false;
        for (SkillManagement skill : manager.listIdSkill) runs = runs || skill == typeSkill;
        if (!runs) continue;
      }
      engine::Object* copy = world()->Instantiate(*itemManager, rows);
      // Rows are named by roster position so tools and scripts can address each one.
      copy->SetName(itemManager->name() + std::to_string(i));
      // The row carries the roster position, not its place on screen: if entry 0 is locked, the
      // first row shown may carry 1.
      if (auto* row = copy->GetComponent<ItemManager>()) FillRow(*row, i);
      ++made;
    }
    itemManager->SetActive(false);
  }
  // A missing GameManager or container also leaves made at 0, so the panel then shows the "no
  // manager" notice.
  SetShown(showList, made > 0);
  SetShown(showNoManager, made == 0);
}

// Refreshes one row in place instead of rebuilding the list.
void BoxManagerList::UpdateItemManager(int indexManager) {
  GameManager* gm = GameManager::Of(world());
  const ManagerCharacter* manager = RosterEntry(gm, indexManager);
  if (manager == nullptr) return;
  if (engine::Object* rows = Rows()) {
    for (int k = 0; k < rows->ChildCount(); ++k) {
      engine::Object* child = rows->Child(k);
      // Rows discarded by CallStart can still be children for a while and carry the same index;
      // stopping at one would leave the visible row stale.
      if (child == itemManager || child->isDying()) continue;
      ItemManager* row = child->GetComponent<ItemManager>();
      if (row == nullptr || row->indexManager != indexManager) continue;
      SetText(row->textLevel, "Level " + std::to_string(manager->level));
      ShowStars(row->listStars, manager->star, false);
      break;
    }
  }
  // Reached even when no row matched, since the manager's buildings need the new figures whether
  // or not the list has been filled.
  StaffRoster::Of(*gm).UpdateIncomeBuilding(indexManager);
  StaffRoster::Of(*gm).UpdateCooldownBuilding(indexManager);
}

// The opener left by the last CallStart decides the mode. A placing click either applies at once
// or leaves the decision to the confirm box, which calls ApplyManager itself.
void BoxManagerList::ButManagerClick(int indexManager) {
  GameManager* gm = GameManager::Of(world());
  const ManagerCharacter* manager = RosterEntry(gm, indexManager);
  if (manager == nullptr) return;
  if (myBoxBuildingUpgrade == nullptr) {
    // Browsing: the card opens over the list.
    gm->PlayOneShot(gm->clipButtonTap);
    if (gm->boxManagerUpgrade == nullptr) return;
    if (auto* card = gm->boxManagerUpgrade->GetComponent<BoxManagerUpgrade>()) card->CallStart(indexManager);
    SetShown(gm->boxManagerUpgrade, true);
    return;
  }
  // Sent before the checks below, so it reports the choice of a row, not a finished placement.
  Emit(*world(), PlayerActed{PlayerAction::ChooseManager, indexManager});
  BuildingManager* target = myBoxBuildingUpgrade->myBuilding;
  if (target == nullptr) return;
  // Choosing the manager who already runs this building needs no question and goes straight to
  // ApplyManager.
  if (target->idManager != indexManager) {
    if (BuildingManager* running = FindBuildingOf(*gm, manager->idManager)) {
      gm->PlayOneShot(gm->clipButtonTap);
      BoxConfirmManager* question =
          gm->boxConfirmManager != nullptr ? gm->boxConfirmManager->GetComponent<BoxConfirmManager>() : nullptr;
      if (question == nullptr) return;
      question->ShowBox(this, indexManager, running->iconBuilding, manager->iconFull,
                        manager->nameManager + " is managing at " + running->nameBuilding +
                            ". Do you want to transfer this manager?");
      SetShown(gm->boxConfirmManager, true);
      // Nothing has changed yet at this point; the list stays open behind the question.
      return;
    }
  }
  ApplyManager(indexManager);
}

// Checks the index again because the call may come from the confirm box, some time after the
// click.
void BoxManagerList::ApplyManager(int indexManager) {
  GameManager* gm = GameManager::Of(world());
  if (gm == nullptr || RosterEntry(gm, indexManager) == nullptr) return;
  gm->PlayOneShot(gm->clipUseManager);
  // Without an opener there is no building to place on (a stale question); only close.
  if (myBoxBuildingUpgrade != nullptr) myBoxBuildingUpgrade->UpdateManager(indexManager);
  ButCloseBox();
}

// Hides the panel and keeps its rows and opener; the next CallStart replaces both.
void BoxManagerList::ButCloseBox() {
  if (GameManager* gm = GameManager::Of(world())) gm->PlayOneShot(gm->clipCloseBox);
  object()->SetActive(false);
}

// The opener is left out because CallStart sets it on each opening.
void BoxManagerList::Reflect(engine::Reflector& r) {
  r.Field("itemManager", itemManager);
  r.Field("showList", showList);
  r.Field("showNoManager", showNoManager);
}

// ---- ItemManager ---------------------------------------------------------------------------

ItemManager::ItemManager() { RegisterCall("ButItemClick", &ItemManager::ButItemClick); }

// A row that FillRow never reached, such as the template, has no list and ignores the click.
void ItemManager::ButItemClick() {
  if (myBoxManagerList != nullptr) myBoxManagerList->ButManagerClick(indexManager);
}

void ItemManager::Reflect(engine::Reflector& r) {
  r.Field("textName", textName);
  r.Field("textClass", textClass);
  r.Field("textLevel", textLevel);
  r.Field("listStars", listStars);
  r.Field("flagManager", flagManager);
  r.Field("iconManager", iconManager);
  r.Field("showWorking", showWorking);
}

// ---- BoxConfirmManager ---------------------------------------------------------------------

BoxConfirmManager::BoxConfirmManager() {
  RegisterCall("ButConfirm", &BoxConfirmManager::ButConfirm);
  RegisterCall("ButCloseBox", &BoxConfirmManager::ButCloseBox);
}

// Stores who asked and about whom, for ButConfirm to use later; a second call replaces the first
// question. The caller shows the box.
void BoxConfirmManager::ShowBox(BoxManagerList* boxManagerList, int indexMana, const std::string& iconBuild,
                                const std::string& iconMana, const std::string& content) {
  myBoxManagerList = boxManagerList;
  indexManager = indexMana;
  SetSprite(iconBuilding, iconBuild);
  SetSprite(iconManager, iconMana);
  SetText(textInformation, content);
}

// ApplyManager closes the list, then the question closes itself, so both panels are gone after a
// yes.
void BoxConfirmManager::ButConfirm() {
  if (GameManager* gm = GameManager::Of(world())) gm->PlayOneShot(gm->clipUseManager);
  if (myBoxManagerList != nullptr) myBoxManagerList->ApplyManager(indexManager);
  ButCloseBox();
}

// Also the way to say no: the placement stays as it was and the list remains open.
void BoxConfirmManager::ButCloseBox() {
  if (GameManager* gm = GameManager::Of(world())) gm->PlayOneShot(gm->clipCloseBox);
  object()->SetActive(false);
}

void BoxConfirmManager::Reflect(engine::Reflector& r) {
  r.Field("iconBuilding", iconBuilding);
  r.Field("iconManager", iconManager);
  r.Field("textInformation", textInformation);
}

}  // namespace game
