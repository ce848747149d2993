#include "game/cities/quest_show.h"

#include "engine/reflect.h"
#include "game/content_components.h"

namespace game {

QuestShow::QuestShow() {
  // Behaviour comes with its issue.
  RegisterPendingCalls(*this, {"ClaimQuest", "MoveToTarget"});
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
