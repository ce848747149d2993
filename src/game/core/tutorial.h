#pragma once
// What the first-launch tutorial lets the player do while it runs. The controls ask here
// before they act and state what was pressed as a PlayerActed fact (events.h); the tutorial's
// listeners, not the controls, decide whether that ends a step.
#include "game/core/events.h"

namespace game {

class GameManager;

// Whether the control may act now: while the tutorial runs, only building 0 may be set on
// fire, the building panel stays shut during the earn step, the add-manager button works only
// in its own step and the quest rows' go-to buttons do nothing. Always true outside it.
bool TutorialAllows(const GameManager* gm, PlayerAction action, int id = 0);

}  // namespace game
