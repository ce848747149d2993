#include "game/ambience/ambience_components.h"

#include "game/ambience/people.h"
#include "game/buildings/building_links.h"

namespace game {

void RegisterAmbienceComponents() {
  Links().setMoveDelay = [](PeopleManager& people, float timeDelay) { people.SetMoveDelay(timeDelay); };
}

}  // namespace game
