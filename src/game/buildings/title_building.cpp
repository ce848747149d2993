/*
 * Keeps a building's on-screen label in place and turns presses on its buttons into game actions.
 * Start takes the anchor point from the building, and LateUpdate moves the label to it each frame
 * through Place. SetTitleState picks the controls and texts that suit the building's state. The
 * button handlers work on the shared myBuilding and the GameManager: they check that the press may
 * count, then change the building, the wallet or a panel.
 */
#include "game/buildings/title_building.h"

#include <cctype>

#include "engine/camera.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/world.h"
#include "game/bignum/string_math.h"
#include "game/buildings/box_building_upgrade.h"
#include "game/buildings/building_manager.h"
#include "game/core/game_manager.h"
#include "game/core/reward_looks.h"
#include "game/core/scene_helpers.h"
#include "game/core/events.h"
#include "game/core/tutorial.h"
#include "game/core/quest.h"

namespace game {

// The strings are the keys for calls by name, so renaming one here means renaming it wherever it
// is called.
TitleBuilding::TitleBuilding() {
  RegisterCall("ButFire", &TitleBuilding::ButFire);
  RegisterCall("ButEarn", &TitleBuilding::ButEarn);
  RegisterCall("ButUpgrade", &TitleBuilding::ButUpgrade);
  RegisterCall("ButBurnState", &TitleBuilding::ButBurnState);
  RegisterCall("ButChangeState", &TitleBuilding::ButChangeState);
}

// ---- placement ----------------------------------------------------------------------------

void TitleBuilding::Place() {
  // With the manager, the anchor or the rect missing, the label stays where it was.
  const GameManager* gm = GameManager::Of(world());
  if (gm == nullptr || pointTarget == nullptr || myRect == nullptr) return;
  myRect->SetAnchoredPosition(gm->WorldToUI(pointTarget->position()));
}

// Both pointTarget and myRect have to be set before Place, which does nothing without them.
void TitleBuilding::Start() {
  if (myBuilding != nullptr) pointTarget = myBuilding->pointTitle;
  myRect = GetComponent<engine::RectTransform>();
  Place();
}

// The two progress displays exclude each other: a speedUpUse of 2 shows processEarnSpeed, while
// exactly 1, or no GameManager, shows processEarn.
void TitleBuilding::LateUpdate() {
  Place();
  const GameManager* gm = GameManager::Of(world());
  const bool speedUp = gm != nullptr && gm->speedUpUse > 1;
  SetShown(processEarnSpeed, speedUp);
  SetShown(processEarn, !speedUp);
}

// ---- layout -------------------------------------------------------------------------------

void TitleBuilding::SetTitleState(BuildingState newState) {
  // Of butFire, fireState and earnState just the one matching the state is shown: burnt leaves
  // only fireState. The earn button is hidden even for light, so it has to be shown again after
  // this call if a cycle is waiting. Without a building the visibility still changes, but the
  // texts and icon stay as they were.
  SetShown(butFire, newState == BuildingState::clean);
  SetShown(butUpgrade, false);
  SetShown(butEarn, false);
  SetShown(fireState, newState == BuildingState::burnt);
  SetShown(upgradeState, false);
  SetShown(earnState, newState == BuildingState::light);
  if (myBuilding == nullptr) return;
  switch (newState) {
    case BuildingState::clean:
      SetText(burnMoney, ShortAmount(myBuilding->moneyBurnt, true));
      break;
    case BuildingState::burnt:
      // The full crew needed, not the units still missing: the default of 4 reads "x4".
      SetText(numFireman, "x" + std::to_string(myBuilding->numberFireman));
      break;
    case BuildingState::light: {
      const ManagerCharacter* manager = myBuilding->Manager();
      // Manager() is null both for no manager and for an index outside the roster; either way the
      // placeholder icon is used.
      SetSprite(iconManager, manager != nullptr ? manager->iconHead : iconNoManager);
      // Never doubled here: the building shows the doubled amount with the earn button.
      SetText(earMoney, ShortAmount(myBuilding->GetBuildingIncome(), true));
      break;
    }
  }
}

// ---- actions ------------------------------------------------------------------------------

void TitleBuilding::ButFire() {
  GameManager* gm = GameManager::Of(world());
  // The button exists only in clean; a stray call must not charge for a fire already lit.
  if (gm == nullptr || myBuilding == nullptr || myBuilding->buildState != BuildingState::clean) return;
  // The tutorial lets only its own building burn.
  if (!TutorialAllows(GameManager::Of(world()), PlayerAction::SetOnFire, myBuilding->idBuilding)) return;
  // Sent before the drag and money checks, so it reports a press, not a fire that was lit.
  Emit(*world(), PlayerActed{PlayerAction::SetOnFire, myBuilding->idBuilding});
  if (gm->isPressCameraMove) return;
  // Checked before anything changes, so a player short of money leaves the building clean.
  if (!gm->wallet().CanPay(Currency::Money, myBuilding->moneyBurnt)) {
    engine::Log::Info("show shop money");
    return;
  }
  gm->PlayOneShot(gm->clipBuildingCheck);
  // After a trip round the state button the last fire's count would leave this one
  // complete before any truck came, with no countdown to end it.
  myBuilding->ClearLastFire();
  myBuilding->ChangeBuildingState(BuildingState::burnt);
  // Charged once the fire is lit, so the call button's re-check sees a building in need.
  gm->wallet().Spend(Currency::Money, myBuilding->moneyBurnt);
  // Reached only once the fire is lit and charged; the early returns above count nothing.
  CountQuestProgress(*gm, TypeQuest::BurningBuilding, myBuilding->idBuilding, 1);
}

// The earn button's visibility doubles as the claim flag: a press pays only while it is shown, and
// hiding it after payment keeps a second press from paying again.
void TitleBuilding::ButEarn() {
  GameManager* gm = GameManager::Of(world());
  if (gm == nullptr || myBuilding == nullptr) return;
  Emit(*world(), PlayerActed{PlayerAction::CollectMoney, myBuilding->idBuilding});
  if (gm->isPressCameraMove || !IsShown(butEarn)) return;
  gm->PlayOneShot(gm->clipGetCash);
  gm->Vibrate(gm->timeVibrateCollect);
  // The text uses the sum actually paid, which includes the income boost; GetBuildingIncome would
  // leave the doubling out.
  const std::string paid = myBuilding->SetClickEarnMoney();
  SetShown(butEarn, false);
  const engine::Vec2 pointer = world()->input().mousePosition();
  const std::string amount = "+" + ShortAmount(paid, true);
  engine::Camera* camera = world()->mainCamera();
  if (gm->effectEarnMoney != nullptr && camera != nullptr) {
    // The effect lives in the world, so the pointer's screen position is converted at a depth of
    // 10.
    const engine::Vec3 at = camera->ScreenToWorldPoint(engine::Vec3{pointer.x, pointer.y, 10});
    engine::Object* effect = world()->Instantiate(*gm->effectEarnMoney, at, gm->effectEarnMoney->rotation());
    effect->SetActive(true);
    ShowEarnAmount(*effect, amount, 1);
    world()->Destroy(effect, 1);
  }
  // Works from the screen point, so it runs even when the camera or the effect template is
  // missing.
  ShowCoinBurst(*world(), pointer, gm->textTotalMoney, "");
}

void TitleBuilding::ButUpgrade() {
  GameManager* gm = GameManager::Of(world());
  if (gm == nullptr || myBuilding == nullptr) return;
  if (!TutorialAllows(GameManager::Of(world()), PlayerAction::OpenBuilding, myBuilding->idBuilding)) return;
  Emit(*world(), PlayerActed{PlayerAction::OpenBuilding, myBuilding->idBuilding});
  if (gm->isPressCameraMove) return;
  gm->PlayOneShot(gm->clipButtonTap);
  if (gm->boxBuildingUpgrade == nullptr) return;
  // The panel gets its building before it is activated, so it does not open on the previous one.
  if (auto* box = gm->boxBuildingUpgrade->GetComponent<BoxBuildingUpgrade>()) box->CallStart(myBuilding);
  gm->boxBuildingUpgrade->SetActive(true);
}

void TitleBuilding::ButBurnState() {
  GameManager* gm = GameManager::Of(world());
  if (gm == nullptr) return;
  gm->PlayOneShot(gm->clipButtonTap);
  gm->SendCall("ButFiremanUpgrade");  // the crew panel, the staff's handler
}

void TitleBuilding::ButChangeState() {
  if (myBuilding == nullptr) return;
  // The building chooses the next state, so the text and visibility below read buildState back
  // afterwards.
  myBuilding->NextBuildingState();
  std::string name = BuildingStateName(myBuilding->buildState);
  // toupper is undefined for negative values, which a plain char can hold, hence the cast; "burnt"
  // becomes "BURNT".
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  SetText(textState, name);
  const bool burnt = myBuilding->buildState == BuildingState::burnt;
  SetShown(stateButton, !burnt);
  SetShown(fireState, burnt);
}

// pointTarget and myRect are left out because Start works them out.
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
