#pragma once
// One row of the quest panel (a copy of the row template).
#include "engine/component.h"
#include "engine/ui.h"
#include "game/cities/level_map.h"

namespace game {

class QuestShow : public engine::Behaviour<QuestShow> {
 public:
  QuestShow();

  int indexQuest = 0;
  TypeQuest typeQuest = TypeQuest::CollectMoney;
  engine::Object* objProcess = nullptr;
  engine::Object* objComplete = nullptr;
  engine::Text* textName = nullptr;
  engine::Text* textProcess = nullptr;
  engine::Image* iconQuest = nullptr;
  engine::Image* iconDone = nullptr;
  engine::Image* processQuest = nullptr;
  engine::Object* pointTarget = nullptr;

  // The claim button: reachable only while objComplete is shown.
  void ClaimQuest();
  // The "go" button: the camera glides to the quest's target (a building of the right state
  // for building quests without one). Nothing while the tutorial runs.
  void MoveToTarget();

  void Reflect(engine::Reflector& r) override;
};

}  // namespace game
