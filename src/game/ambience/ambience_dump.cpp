/*
 * Writes the walk state of the world's pedestrians as JSON for the state dump. DumpPeople picks
 * the PeopleManager components out of the world's list, and People turns each into one object
 * without changing it.
 */
#include "game/ambience/ambience_dump.h"

#include <string>

#include "engine/animation.h"
#include "engine/object.h"
#include "engine/world.h"
#include "game/ambience/people.h"

namespace game {

namespace {

// A missing figure gives JSON null, so the "position" key is present either way.
nlohmann::json Position(const engine::Object* object) {
  if (object == nullptr) return nullptr;
  const engine::Vec3 p = object->position();
  return nlohmann::json::array({p.x, p.y, p.z});
}

nlohmann::json People(const PeopleManager& people) {
  return {{"path", people.object()->Path()},
          {"active", people.object()->activeInHierarchy()},
          {"vanished", people.vanished},
          {"currentPoint", people.currentPoint},
          {"directMove", people.directMove},
          {"isMoving", people.isMoving},
          {"timeStand", people.timeStand},
          {"countTimeStand", people.countTimeStand},
          {"nextPath", people.nextPath != nullptr ? people.nextPath->name() : ""},
          {"nowAniName", people.nowAniName},
          {"position", Position(people.myCharater)}};
}

}  // namespace

nlohmann::json DumpPeople(engine::World& world) {
  // Made an array up front, so a world without pedestrians gives [] and not null.
  nlohmann::json people = nlohmann::json::array();
  for (engine::Component* c : world.Components())
    if (const auto* p = c->As<PeopleManager>()) people.push_back(People(*p));
  return people;
}

}  // namespace game
