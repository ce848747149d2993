/*
 * Turns the live state of the fire response into one JSON object for scripts to read. DumpFire
 * walks the world's components once: a fireman at work is written straight away, while trucks are
 * first collected with a rank, so that they can be sorted by city before they are written. The
 * helpers above it each build one entry from public fields. Without a GameManager the call button
 * is left out, but trucks and firemen are still listed.
 */
#include "game/fire/fire_dump.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>
#include <string>

#include "engine/object.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/buildings/building_manager.h"
#include "game/core/city.h"
#include "game/core/game_manager.h"
#include "game/core/scene_helpers.h"
#include "game/fire/fire_car_manager.h"
#include "game/buildings/fire_man_manager.h"
#include "game/roads/graph.h"

namespace game {

namespace {

nlohmann::json Position(const engine::Object* object) {
  const engine::Vec3 p = object->position();
  return nlohmann::json::array({p.x, p.y, p.z});
}

// Text and fill objects that content left unset give "" and 0, so those keys are present either
// way; "spawn" appears only when there is a current city.
nlohmann::json CallButton(const GameManager& gm) {
  nlohmann::json button = {{"canCallFirecar", gm.canCallFirecar},
                           {"isGoldTruck", gm.isGoldTruck},
                           {"message", gm.textMessageFirecar ? gm.textMessageFirecar->text : ""},
                           {"messageShown", IsShown(gm.messageFirecar)},
                           {"price", gm.textMoneyFirecar ? gm.textMoneyFirecar->text : ""},
                           {"priceShown", IsShown(gm.textMoneyFirecar)},
                           {"fill", gm.processFirecar ? gm.processFirecar->fillAmount : 0.0f},
                           {"moneyCallFirecar", gm.moneyCallFirecar}};
  if (const City* city = gm.GetCurrentCity())
    button["spawn"] = {{"running", city->runSpawnFirecar}, {"elapsed", city->runTimeSpawnFirecar}};
  return button;
}

// What a fireman is doing, read from the clip he plays.
const char* FiremanState(const FireManManager& fireman) {
  // The clip outlasts the order that ends it: after MoveToCar a fireman still reads "spraying"
  // until the delayed SetMove plays "Run". Before his first clip he reads "waiting".
  if (fireman.nowAniName == "Run") return "running";
  if (fireman.nowAniName == "IdleWater") return "spraying";
  if (fireman.nowAniName == "JumpB") return "celebrating";
  return "waiting";
}

nlohmann::json Fireman(const FireManManager& fireman) {
  nlohmann::json entry = {{"path", fireman.object()->Path()},
                          {"state", FiremanState(fireman)},
                          {"gold", fireman.isGoldTruck},
                          {"position", Position(fireman.object())},
                          {"building", nullptr},
                          {"slot", nullptr}};
  // Both keys stay null until found; the slot also stays null when he is not in the building's
  // list or that list is longer than the slot list.
  if (const BuildingManager* building = fireman.buildBurnt) {
    entry["building"] = building->idBuilding;
    // The slot is the entry of the building's slot list parallel to this fireman.
    for (size_t i = 0; i < building->myFireman.size() && i < building->listIndexPointFireman.size(); ++i)
      if (building->myFireman[i].Get() == &fireman) entry["slot"] = building->listIndexPointFireman[i];
  }
  return entry;
}

nlohmann::json Truck(const FireCarManager& truck, const std::vector<FireCarManager*>* current) {
  const bool listed =
      current != nullptr && std::find(current->begin(), current->end(), &truck) != current->end();
  // The waypoints of the current route by node name, so a script can check the road taken.
  nlohmann::json route = nlohmann::json::array();
  // A null waypoint keeps its place as "", so positions in the route still match those in
  // listPath.
  for (const engine::Object* waypoint : truck.listPath) route.push_back(waypoint ? waypoint->name() : "");
  return {{"path", truck.object()->Path()},
          {"stateCar", truck.stateCar},
          {"position", Position(truck.object())},
          {"target", truck.buildTarget ? nlohmann::json(truck.buildTarget->idBuilding) : nlohmann::json(nullptr)},
          {"nodeCurrent", truck.nodeCurrent ? truck.nodeCurrent->name() : ""},
          {"isMoving", truck.isMoving},
          {"isBusy", truck.isBusy},
          {"standing", truck.standCar},
          {"gold", truck.isGoldTruck},
          {"numberFireman", truck.numberFireman},
          {"route", std::move(route)},
          {"indexPath", truck.indexPath},
          {"inCurrentCity", listed}};
}

}  // namespace

nlohmann::json DumpFire(engine::World& world) {
  nlohmann::json fire = nlohmann::json::object();
  const GameManager* gm = GameManager::Of(&world);
  if (gm != nullptr) fire["callButton"] = CallButton(*gm);
  // The current city's trucks come first, then the other cities' in city order, each group
  // in creation order (the scene truck, then its copies): a script's index into the current
  // city's trucks does not move when content adds a city.
  const City* current = gm != nullptr ? gm->GetCurrentCity() : nullptr;
  // With the second of three cities current, its trucks rank -1 and the others 0 and 2. A truck
  // whose city is not in listLevelMap ranks INT_MAX and goes last. When there is no current city,
  // -1 falls to trucks outside any city.
  auto cityRank = [&](const FireCarManager& truck) {
    const City* city = truck.object()->GetComponentInParent<City>();
    if (city == current) return -1;
    if (gm != nullptr)
      for (size_t i = 0; i < gm->listLevelMap.size(); ++i)
        if (city != nullptr && gm->listLevelMap[i] == city->object()) return static_cast<int>(i);
    return INT_MAX;
  };
  std::vector<std::pair<int, const FireCarManager*>> ranked;
  nlohmann::json trucks = nlohmann::json::array();
  nlohmann::json firemen = nlohmann::json::array();
  for (engine::Component* c : world.Components()) {
    // Objects already marked for destruction can still be in the list; they are no longer part of
    // the game's state.
    if (c->isDying() || c->object() == nullptr || c->object()->isDying()) continue;
    if (const auto* truck = c->As<FireCarManager>()) {
      ranked.emplace_back(cityRank(*truck), truck);
    } else if (const auto* fireman = c->As<FireManManager>()) {
      // Templates serve no building: they are content, not firemen of the game.
      if (fireman->buildBurnt != nullptr) firemen.push_back(Fireman(*fireman));
    }
  }
  // Only the rank is compared, and the sort must be stable: comparing whole pairs would order
  // equal ranks by pointer, and an unstable sort could shuffle trucks within a city from one dump
  // to the next.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [rank, truck] : ranked) trucks.push_back(Truck(*truck, gm != nullptr ? gm->myFireCar : nullptr));
  fire["trucks"] = std::move(trucks);
  fire["firemen"] = std::move(firemen);
  return fire;
}

}  // namespace game
