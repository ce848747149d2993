/*
 * Registers engine and game components before loading the scene, then appends the loader's errors
 * as text; lines already in the caller's list stay and don't affect the result.
 */
#include "app/boot.h"

#include "engine/content/loader.h"
#include "engine/registry.h"
#include "game/game.h"

namespace app {

bool BuildScene(engine::World& world, const std::filesystem::path& content, std::vector<std::string>& errors) {
  engine::RegisterEngineComponents();
  game::RegisterGameComponents();
  auto result = engine::LoadScene(world, content, /*keepPlaces=*/false);
  for (const auto& e : result.errors) errors.push_back(e.ToString());
  return result.errors.empty();
}

}  // namespace app
