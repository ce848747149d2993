/*
 * Drives the two upgrade cards, one for a manager and one for the fireman crew. Opening a card
 * through CallStart fills its texts from the game manager's fields, and the buttons then change
 * those same fields. A purchase checks the limit first, takes the price from the wallet, raises
 * the value in memory, has the StaffRoster store it and redraws the card. The order matters,
 * because the roster is given at most an index and so needs the raised value to be in place. A
 * manager purchase must also reach the buildings that manager runs, through an open panel beneath
 * or else through a roster walk.
 */
#include "game/staff/staff_upgrades.h"

#include <climits>

#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/world.h"
#include "game/bignum/string_math.h"
#include "game/buildings/box_building_upgrade.h"
#include "game/buildings/building_manager.h"
#include "game/core/game_manager.h"
#include "game/core/scene_helpers.h"
#include "game/core/events.h"
#include "game/core/quest.h"
#include "game/staff/manager_list.h"
#include "game/staff/staff_helpers.h"
#include "game/staff/staff_roster.h"

namespace game {

namespace {

// Kept as text because the wallet takes its amounts as decimal strings.
constexpr const char* kStarPrice = "100";  // gold, for a manager star and a crew star alike
constexpr int kMaxStars = 5;

// Folds three cases into one null result: no object, an object that is hidden (itself or through a
// parent), and an object without the component. Callers can therefore treat a non-null result as a
// panel the player has open.
template <class Panel>
Panel* ShownPanel(engine::Object* object) {
  return object != nullptr && object->activeInHierarchy() ? object->GetComponent<Panel>() : nullptr;
}

}  // namespace

// ---- BoxManagerUpgrade ---------------------------------------------------------------------

BoxManagerUpgrade::BoxManagerUpgrade() {
  // The strings are the names the buttons are bound by, so renaming a method must leave its string
  // as it is.
  RegisterCall("ButUpgrade", &BoxManagerUpgrade::ButUpgrade);
  RegisterCall("UpgradeStar", &BoxManagerUpgrade::UpgradeStar);
  RegisterCall("ButCloseBox", &BoxManagerUpgrade::ButCloseBox);
}

// Redraws what a level or a star changes. It checks neither the game manager nor the index, so
// callers must do so first, as CallStart and ButUpgrade do.
void BoxManagerUpgrade::ShowFigures() {
  GameManager* gm = GameManager::Of(world());
  const ManagerCharacter& m = gm->listManager[myIndexManager];
  SetText(textLevel, std::to_string(m.level));
  SetText(textIncome, ShortAmount(gm->GetManagerMoneyIncome(m.level, myIndexManager), true));
  SetText(textUpgrade, ShortAmount(StaffRoster::Of(*gm).GetManagerMoneyUpgrade(m.level, myIndexManager), true));
  ShowStars(listStars, m.star, true);
  SetShown(butUpgradeStar, m.star < kMaxStars);
}

// A bad index returns before anything is written, so the card keeps the manager it showed before.
void BoxManagerUpgrade::CallStart(int indexManager) {
  const GameManager* gm = GameManager::Of(world());
  if (gm == nullptr || indexManager < 0 || indexManager >= static_cast<int>(gm->listManager.size())) return;
  myIndexManager = indexManager;
  const ManagerCharacter& m = gm->listManager[indexManager];
  SetText(textClass, ClassText(m.classType));
  SetText(textName, m.nameManager);
  SetSprite(iconFlag, CountryIcon(*gm, m.flag));
  SetSprite(iconManager, m.iconFull);
  ShowFigures();
  if (skillItem != nullptr && skillItem->parent() != nullptr) {
    engine::Object* rows = skillItem->parent();
    // Rows of the previous manager go first, or the skills of two managers would pile up. Walking
    // from the last child down keeps the remaining indices valid even if a row leaves its parent
    // at once.
    for (int k = rows->ChildCount() - 1; k >= 0; --k)
      if (rows->Child(k) != skillItem) world()->Destroy(rows->Child(k));
    // The template is switched on only while it is copied, so the copies start visible, and it is
    // hidden again after the loop.
    skillItem->SetActive(true);
    for (size_t k = 0; k < m.listIdSkill.size(); ++k) {
      const SkillManagement skill = m.listIdSkill[k];
      engine::Object* copy = world()->Instantiate(*skillItem, rows);
      copy->SetName(skillItem->name() + std::to_string(k));  // addressable, like the list's rows
      if (engine::Object* label = copy->Child(0)) SetText(label->GetComponent<engine::Text>(), SkillText(skill));
    }
    skillItem->SetActive(false);
  }
}

void BoxManagerUpgrade::ButUpgrade() {
  GameManager* gm = GameManager::Of(world());
  if (gm == nullptr || myIndexManager < 0 || myIndexManager >= static_cast<int>(gm->listManager.size())) return;
  // Sent before the level and money checks, so a press counts as an action even when nothing is
  // bought.
  Emit(*world(), PlayerActed{PlayerAction::UpgradeManager, myIndexManager});
  ManagerCharacter& m = gm->listManager[myIndexManager];
  if (m.level == INT_MAX) return;  // the saved level cannot grow further
  // The price is read at the level held now: going from 3 to 4 costs the amount computed for level
  // 3.
  const std::string cost = StaffRoster::Of(*gm).GetManagerMoneyUpgrade(m.level, myIndexManager);
  if (!gm->wallet().Spend(Currency::Money, cost)) return;
  gm->PlayOneShot(gm->clipUpgradeManager);
  m.level += 1;
  StaffRoster::Of(*gm).UpdateLevelManager(myIndexManager);
  ShowFigures();

  // The panels beneath take the new level; the buildings it runs follow in any case.
  bool pushed = false;
  if (auto* buildingPanel = ShownPanel<BoxBuildingUpgrade>(gm->boxBuildingUpgrade)) {
    // Only the panel's own manager: a card opened over an unrelated building must not move
    // the manager there.
    if (buildingPanel->myBuilding != nullptr && buildingPanel->myBuilding->idManager == myIndexManager) {
      buildingPanel->UpdateManager(myIndexManager);
      pushed = true;
    }
  }
  // Not an else branch: the building panel and the list can both be open, and each must show the
  // new level.
  if (auto* list = ShownPanel<BoxManagerList>(gm->boxManagerList)) {
    list->UpdateItemManager(myIndexManager);
    pushed = true;
  }
  // With no panel to carry the change, the roster walks the buildings itself; otherwise their
  // income would stay at the old level.
  if (!pushed) StaffRoster::Of(*gm).UpdateIncomeBuilding(myIndexManager);
  CountQuestProgress(*gm, TypeQuest::UpgradeManager, myIndexManager, 1);
}

// Follows the same path as ButUpgrade, but pays a fixed gold price, sends no action event and
// counts no quest.
void BoxManagerUpgrade::UpgradeStar() {
  GameManager* gm = GameManager::Of(world());
  if (gm == nullptr || myIndexManager < 0 || myIndexManager >= static_cast<int>(gm->listManager.size())) return;
  ManagerCharacter& m = gm->listManager[myIndexManager];
  if (m.star >= kMaxStars) return;  // the button is hidden then; a stray call buys nothing
  if (!gm->wallet().Spend(Currency::Gold, kStarPrice)) return;
  gm->PlayOneShot(gm->clipUpgradeStar);
  m.star += 1;
  StaffRoster::Of(*gm).UpdateStarManager(myIndexManager);
  ShowStars(listStars, m.star, true);
  // The purchase that takes a manager from 4 stars to 5 hides the button.
  SetShown(butUpgradeStar, m.star < kMaxStars);

  bool pushed = false;
  if (auto* buildingPanel = ShownPanel<BoxBuildingUpgrade>(gm->boxBuildingUpgrade)) {
    if (buildingPanel->myBuilding != nullptr && buildingPanel->myBuilding->idManager == myIndexManager) {
      buildingPanel->UpdateStar();
      pushed = true;
    }
  }
  if (auto* list = ShownPanel<BoxManagerList>(gm->boxManagerList)) {
    list->UpdateItemManager(myIndexManager);
    pushed = true;
  }
  // A star goes out through the cooldown walk, where a level uses the income walk.
  if (!pushed) StaffRoster::Of(*gm).UpdateCooldownBuilding(myIndexManager);
}

void BoxManagerUpgrade::ButCloseBox() {
  if (GameManager* gm = GameManager::Of(world())) {
    Emit(*world(), PlayerActed{PlayerAction::CloseManagerCard, myIndexManager});
    gm->PlayOneShot(gm->clipCloseBox);
  }
  // Outside the check, so the card closes even when the world has no game manager.
  object()->SetActive(false);
}

void BoxManagerUpgrade::Reflect(engine::Reflector& r) {
  // Each string ties a field to its name in the content. The shown manager's index is left out
  // because CallStart sets it.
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

// ---- BoxFiremanUpgrade ---------------------------------------------------------------------

BoxFiremanUpgrade::BoxFiremanUpgrade() {
  RegisterCall("ButUpgrade", &BoxFiremanUpgrade::ButUpgrade);
  RegisterCall("UpgradeStar", &BoxFiremanUpgrade::UpgradeStar);
  RegisterCall("ButUseBoost", &BoxFiremanUpgrade::ButUseBoost);
  RegisterCall("ButCloseBox", &BoxFiremanUpgrade::ButCloseBox);
}

// Relies on its callers having checked the game manager for null.
void BoxFiremanUpgrade::ShowStarsAndButton() {
  const GameManager* gm = GameManager::Of(world());
  ShowStars(listStars, gm->starFireman, true);
  SetShown(butUpgradeStar, gm->starFireman < kMaxStars);
}

// What a level buys, one way before and after an upgrade: a bonus on the trucks' speed and
// seconds taken off every fire ("+0.33 m/s", "-0.5 s per fire").
void BoxFiremanUpgrade::ShowCrewBonuses(const GameManager& gm) {
  SetText(textSpeedMove, "+" + SpeedText(gm.GetSpeedMoveFireman()) + " m/s");
  SetText(textSpeedFire, "-" + SpeedText(gm.GetSpeedFightFireman()) + " s per fire");
}

void BoxFiremanUpgrade::CallStart() {
  GameManager* gm = GameManager::Of(world());
  if (gm == nullptr) return;
  SetText(textLevel, std::to_string(gm->levelFireman));
  ShowCrewBonuses(*gm);
  SetText(textUpgrade, ShortAmount(StaffRoster::Of(*gm).GetFiremanMoneyUpgrade(), true));
  ShowStarsAndButton();
  // The boost button is offered only while no boost is in use.
  SetShown(butUseBoost, !gm->usingBoost);
}

void BoxFiremanUpgrade::ButUpgrade() {
  GameManager* gm = GameManager::Of(world());
  if (gm == nullptr) return;
  Emit(*world(), PlayerActed{PlayerAction::UpgradeCrew});
  // Tested before paying, so a crew at the largest int is not charged for a level it cannot gain.
  if (gm->levelFireman == INT_MAX) return;
  const std::string price = StaffRoster::Of(*gm).GetFiremanMoneyUpgrade();
  if (!gm->wallet().Spend(Currency::Money, price)) return;
  gm->PlayOneShot(gm->clipUpgradeFireman);
  gm->levelFireman += 1;
  StaffRoster::Of(*gm).UpdateFiremanData();
  SetText(textLevel, std::to_string(gm->levelFireman));
  ShowCrewBonuses(*gm);
  // Asked again after the raise, so the card now shows the price of the following level.
  SetText(textUpgrade, ShortAmount(StaffRoster::Of(*gm).GetFiremanMoneyUpgrade(), true));
}

void BoxFiremanUpgrade::UpgradeStar() {
  GameManager* gm = GameManager::Of(world());
  if (gm == nullptr) return;
  if (gm->starFireman >= kMaxStars) return;
  if (!gm->wallet().Spend(Currency::Gold, kStarPrice)) return;
  gm->PlayOneShot(gm->clipUpgradeStar);
  gm->starFireman += 1;
  // The same call stores level and stars together, so it serves both crew purchases.
  StaffRoster::Of(*gm).UpdateFiremanData();
  ShowStarsAndButton();
}

void BoxFiremanUpgrade::ButUseBoost() {
  GameManager* gm = GameManager::Of(world());
  if (gm == nullptr) return;
  // Set before SaveUseBoost, which gets no argument and so has to find the new state in the game
  // manager.
  gm->usingBoost = true;
  gm->SaveUseBoost();
  SetShown(butUseBoost, false);
}

void BoxFiremanUpgrade::ButCloseBox() {
  if (GameManager* gm = GameManager::Of(world())) {
    Emit(*world(), PlayerActed{PlayerAction::CloseCrew});
    gm->PlayOneShot(gm->clipCloseBox);
  }
  object()->SetActive(false);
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
