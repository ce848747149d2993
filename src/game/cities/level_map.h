#pragma once
// One city as the content names it: the city's state (core/city.h) with its designer fields
// reflected, and the spawn timer that replaces each dispatched truck.
#include "game/core/city.h"

namespace engine {
class Reflector;
}

namespace game {

class LevelMap : public engine::Behaviour<LevelMap, City> {
 public:
  // While the timer runs: fills the call button, and at its end copies levelCar as a new idle
  // truck at the start node.
  void RunSpawnFirecar();
  void Update() override;

  void Reflect(engine::Reflector& r) override;
};

}  // namespace game
