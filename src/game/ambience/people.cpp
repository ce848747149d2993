#include "game/ambience/people.h"

#include "engine/animation.h"
#include "game/content_components.h"

namespace game {

// Delayed starts and the vanish are scheduled by name once pedestrians walk.
PeopleManager::PeopleManager() { RegisterPendingCalls(*this, {"SetMoving", "DisableMeNow"}); }

void PeopleManager::Reflect(engine::Reflector& r) {
  r.Field("listPath", listPath);
  r.Field("myAnimator", myAnimator);
  r.Field("myCharater", myCharater);
  r.Field("speedMove", speedMove);
  r.Field("aniMove", aniMove);
  r.Field("pathReverse", pathReverse);
  r.Field("runOneTime", runOneTime);
  r.Field("effectDestroy", effectDestroy);
  r.Field("currentPoint", currentPoint);
  r.Field("directMove", directMove);
}

}  // namespace game
