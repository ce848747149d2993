#pragma once
// Registration of the fire-response components with the engine's registry.

namespace game {

// Node, Graph, FireCarManager, FireManManager and Follower. Idempotent.
void RegisterFireComponents();

}  // namespace game
