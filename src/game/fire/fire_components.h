#pragma once
// Registration of the fire-response components with the engine's registry.

namespace game {

class GameManager;

// Node, Graph, FireCarManager, FireManManager and Follower. Idempotent.
void RegisterFireComponents();

// The dispatch's listeners: the call button's re-checks, the fire confirmation's truck,
// firemen back in their truck. Idempotent.
void ListenForDispatch(GameManager& game);

}  // namespace game
