// The smallest bodies of GameManager steps whose full behaviour belongs to the camera code.
// Each keeps the start-up and frame order true now and moves to its subsystem's file when that
// code lands.
#include "game/core/game_manager.h"

namespace game {

// LoadManager and the rest of the roster are in staff/roster.cpp; LoadLevelMap in
// cities/city_flow.cpp; HandleCamera and the rest of the camera input in camera_input.cpp;
// OpenWatchAdOffer in ads/reward_routing.cpp.

}  // namespace game
