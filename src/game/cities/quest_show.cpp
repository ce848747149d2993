/*
 * Backs one row of the quest panel: two calls, registered by name in the constructor, act on the
 * quest that indexQuest stands for. Claiming is passed on to Rewards, while the go button looks up
 * a target building when the row has none and hands its position to the camera.
 */
#include "game/cities/quest_show.h"

#include "engine/object.h"
#include "engine/reflect.h"
#include "game/buildings/building_manager.h"
#include "game/core/camera_manager.h"
#include "game/core/game_manager.h"
#include "game/fire/fire_dispatch.h"
#include "game/core/events.h"
#include "game/core/tutorial.h"
#include "game/rewards/rewards.h"

namespace game {

QuestShow::QuestShow() {
  RegisterCall("ClaimQuest", &QuestShow::ClaimQuest);
  RegisterCall("MoveToTarget", &QuestShow::MoveToTarget);
}

void QuestShow::ClaimQuest() {
  if (GameManager::Of(world()) != nullptr) Rewards::Of(*GameManager::Of(world())).ClaimQuest(indexQuest);
}

void QuestShow::MoveToTarget() {
  GameManager* gm = GameManager::Of(world());
  // Tested before the lookup, so a call that the tutorial refuses leaves pointTarget as it was.
  if (gm == nullptr || !TutorialAllows(GameManager::Of(world()), PlayerAction::GoToQuest, indexQuest)) return;
  // A target found here is stored, so later calls reuse it without a new search. Quest types
  // outside the three cases leave it null, and the camera stays put.
  if (pointTarget == nullptr) {
    switch (typeQuest) {
      case TypeQuest::UpgradeBuilding: pointTarget = FireDispatch::Of(*gm).GetBuildingState(BuildingState::light); break;
      case TypeQuest::ExtinguishFire: pointTarget = FireDispatch::Of(*gm).GetBuildingState(BuildingState::burnt); break;
      case TypeQuest::BurningBuilding: pointTarget = FireDispatch::Of(*gm).GetBuildingState(BuildingState::clean); break;
      default: break;
    }
  }
  if (pointTarget != nullptr && gm->myCamera != nullptr) gm->myCamera->MoveToPosition(pointTarget->position());
}

void QuestShow::Reflect(engine::Reflector& r) {
  r.Field("indexQuest", indexQuest);
  r.Field("typeQuest", typeQuest);
  r.Field("objProcess", objProcess);
  r.Field("objComplete", objComplete);
  r.Field("textName", textName);
  r.Field("textProcess", textProcess);
  r.Field("iconQuest", iconQuest);
  r.Field("iconDone", iconDone);
  r.Field("processQuest", processQuest);
  r.Field("pointTarget", pointTarget);
}

}  // namespace game
