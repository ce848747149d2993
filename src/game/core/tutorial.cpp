// The first-launch tutorial: 19 guided steps, each showing one guide box. The handler of the
// action a step asks for (in the code that owns that control) ends the step; the steps that
// wait for something the game does (a truck dispatched, a fire out) listen for that fact.
#include <array>
#include <climits>
#include <string>

#include "engine/analytics/analytics.h"
#include "engine/store/store.h"
#include "engine/world.h"
#include "game/core/camera_manager.h"
#include "game/core/events.h"
#include "game/core/game_manager.h"
#include "game/core/save_keys.h"
#include "game/core/scene_helpers.h"
#include "game/core/tutorial.h"

namespace game {

namespace {

constexpr int kTutorialSteps = 19;

// The analytics text sent when step N starts, at index N - 1; the 20th ends the tutorial.
constexpr std::array<const char*, kTutorialSteps + 1> kStepEvents = {
    "01 - Show welcome",
    "02 - Show how to burning",
    "03 - Show how to get reward after burning",
    "04 - Show how to call firecar",
    "05 - Show how to speed up",
    "06 - Show how to get reward after fire fighting",
    "07 - Show how to get money from building",
    "08 - Show how to open building setting",
    "09 - Show how to add manager",
    "10 - Show how to select manager",
    "11 - Show where to click to show box upgrade manager",
    "12 - Show where to click to show button upgrade manager",
    "13 - Show where to click to close upgrade manager",
    "14 - Show how to auto earning",
    "15 - Show where to click to upgrade building",
    "16 - Show where to close upgrade building",
    "17 - Show where to open upgrade fireman",
    "18 - Show where to click to upgrade fireman",
    "19 - Show where to close upgrade fireman",
    "20 - Finish tutorials",
};

// The steps that end when the player presses their control, by the control.
struct StepEndedBy {
  PlayerAction action;
  int step;
};
constexpr StepEndedBy kStepsEndedByControls[] = {
    {PlayerAction::CollectMoney, 7},     {PlayerAction::OpenBuilding, 8},
    {PlayerAction::AddManager, 9},       {PlayerAction::ChooseManager, 10},
    {PlayerAction::OpenManagerCard, 11}, {PlayerAction::UpgradeManager, 12},
    {PlayerAction::CloseManagerCard, 13}, {PlayerAction::UpgradeBuilding, 15},
    {PlayerAction::CloseBuilding, 16},   {PlayerAction::OpenCrew, 17},
    {PlayerAction::UpgradeCrew, 18},     {PlayerAction::CloseCrew, 19},
};

}  // namespace

bool TutorialAllows(const GameManager* gm, PlayerAction action, int id) {
  const int step = gm != nullptr ? gm->tutorialStep : 0;
  if (step <= 0) return true;
  switch (action) {
    case PlayerAction::SetOnFire: return id == 0;  // only the tutorial building burns
    case PlayerAction::OpenBuilding: return step != 7;  // step 7 waits for the earn button
    case PlayerAction::AddManager: return step == 9;
    case PlayerAction::GoToQuest: return false;
    default: return true;
  }
}

void GameManager::ListenForTutorial(GameManager& game) {
  // Step 4 ends once the tutorial building has its whole crew on the way; the camera rides
  // with the truck.
  Channel<TruckDispatched>(*game.world()).Listen("tutorial", [&game](const TruckDispatched& fact) {
    GameManager* gm = &game;
    if (gm->tutorialStep != 4 || fact.idBuilding != 0 || !fact.crewComplete) return;
    if (gm->myCamera != nullptr) gm->myCamera->SetTargetFollow(fact.truck);
    gm->ButTutorialStep4();
  });
  // Step 5 ends when the tutorial building's fire is out.
  Channel<FirePutOut>(*game.world()).Listen("tutorial", [&game](const FirePutOut& fact) {
    GameManager* gm = &game;
    if (gm->tutorialStep == 5 && fact.idBuilding == 0) gm->ButTutorialStep5();
  });
  // Once a crew is complete the camera glides back to the town centre, where the guide is.
  Channel<CrewInPlace>(*game.world()).Listen("tutorial", [&game](const CrewInPlace&) {
    GameManager* gm = &game;
    if (gm->tutorialStep > 0 && gm->myCamera != nullptr)
      gm->myCamera->MoveToPosition(engine::Vec3(0, 0, 0));
  });
  // The steps that wait for a control. Setting building 0 on fire ends step 2 from any step;
  // any claim ends step 3, and only the claim of quest 2 ends step 6.
  Channel<PlayerActed>(*game.world()).Listen("tutorial", [&game](const PlayerActed& act) {
    GameManager* gm = &game;
    if (gm->tutorialStep <= 0) return;
    const int step = gm->tutorialStep;
    if (act.action == PlayerAction::SetOnFire) {
      if (act.id == 0) gm->AdvanceTutorial(2);
      return;
    }
    if (act.action == PlayerAction::ClaimQuest) {
      if (step == 3 || (step == 6 && act.id == 2)) gm->AdvanceTutorial(step);
      return;
    }
    for (const StepEndedBy& entry : kStepsEndedByControls)
      if (entry.action == act.action && entry.step == step) gm->AdvanceTutorial(step);
  });
}

engine::Object* GameManager::TutorialBox(int step) const {
  const std::array<engine::Object*, kTutorialSteps> boxes = {
      boxWelcome,         boxCheckBuilding,   boxGetRewardA,       boxCallFirecar,
      boxTapSpeedUp,      boxGetRewardB,      boxGetMoney,         boxBuildingInfo,
      boxUseManager,      boxFindManager,     boxUpgradeManagerA,  boxUpgradeManagerB,
      boxUpgradeManagerC, boxUpgradeManagerD, boxUpgradeBuildingA, boxUpgradeBuildingB,
      boxUpgradeFiremanA, boxUpgradeFiremanB, boxUpgradeFiremanC};
  if (step < 1 || step > kTutorialSteps) return nullptr;
  return boxes[step - 1];
}

void GameManager::CheckTutorials() {
  const int launches = ReadIntInRange(store(), kKeyNumberPlayGame, 0, 0, INT32_MAX);
  if (launches == 0) {
    SetShown(listButSide, false);
    SetShown(listButSetting, false);
    tutorialStep = 1;
    SetShown(boxWelcome, true);
    SendTutorial(kStepEvents[0]);
  }
  // Reaches the disk with the next flushed write (or the quit), like quest progress.
  store().SetInt(kKeyNumberPlayGame, launches == INT32_MAX ? launches : launches + 1);
}

void GameManager::SendTutorial(const std::string& step) { analytics().Send("Tutorial", {{"Step", step}}); }

void GameManager::AdvanceTutorial(int endingStep) {
  PlayOneShot(clipNextGuide);
  SetShown(TutorialBox(endingStep), false);
  if (endingStep < kTutorialSteps) {
    tutorialStep = endingStep + 1;
    SetShown(TutorialBox(tutorialStep), true);
    SendTutorial(kStepEvents[endingStep]);
    return;
  }
  tutorialStep = 0;
  SetShown(listButSide, true);
  SetShown(listButSetting, true);
  SendTutorial(kStepEvents[kTutorialSteps]);
  analytics().Send("tutorial_finish", {{"finish", kStepEvents[kTutorialSteps]}});
}

void GameManager::ButTutorialStep1() { AdvanceTutorial(1); }
void GameManager::ButTutorialStep2() { AdvanceTutorial(2); }
void GameManager::ButTutorialStep3() { AdvanceTutorial(3); }
void GameManager::ButTutorialStep4() { AdvanceTutorial(4); }
void GameManager::ButTutorialStep5() { AdvanceTutorial(5); }
void GameManager::ButTutorialStep6() { AdvanceTutorial(6); }
void GameManager::ButTutorialStep7() { AdvanceTutorial(7); }
void GameManager::ButTutorialStep8() { AdvanceTutorial(8); }
void GameManager::ButTutorialStep9() { AdvanceTutorial(9); }
void GameManager::ButTutorialStep10() { AdvanceTutorial(10); }
void GameManager::ButTutorialStep11() { AdvanceTutorial(11); }
void GameManager::ButTutorialStep12() { AdvanceTutorial(12); }
void GameManager::ButTutorialStep13() { AdvanceTutorial(13); }
void GameManager::ButTutorialStep14() { AdvanceTutorial(14); }
void GameManager::ButTutorialStep15() { AdvanceTutorial(15); }
void GameManager::ButTutorialStep16() { AdvanceTutorial(16); }
void GameManager::ButTutorialStep17() { AdvanceTutorial(17); }
void GameManager::ButTutorialStep18() { AdvanceTutorial(18); }
void GameManager::ButTutorialStep19() { AdvanceTutorial(19); }

}  // namespace game
