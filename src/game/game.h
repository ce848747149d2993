#pragma once
// The game's components by name, for the content loader.

namespace game {

// Registers every game component with engine::ComponentRegistry. Idempotent.
void RegisterGameComponents();

}  // namespace game
