/*
 * Enters the soundscape type in the engine's component registry when called.
 */
#include "game/ambience_components.h"

#include "game/ambience/people.h"
#include "game/soundscape.h"
#include "game/core/game_manager.h"
#include "engine/object.h"
#include "engine/registry.h"
#include "engine/world.h"

namespace game {

void RegisterAmbienceComponents() {
  // The name is a separate literal: renaming the class leaves it unchanged.
  engine::ComponentRegistry::Register<Soundscape>("Soundscape");
}

}  // namespace game
