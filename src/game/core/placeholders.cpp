// The smallest bodies of GameManager steps whose full behaviour belongs to the camera and
// advertising code. Each keeps the start-up and frame order
// true now and moves to its subsystem's file when that code lands.
#include "engine/store/store.h"
#include "engine/world.h"
#include "game/bignum/string_math.h"
#include "game/core/game_manager.h"
#include "game/core/save_keys.h"
#include "game/core/scene_helpers.h"

namespace game {

// LoadManager and the rest of the roster are in staff/roster.cpp.

// HandleCamera and the rest of the camera input are in camera_input.cpp.

void GameManager::OpenWatchAdOffer(int code, const std::string& valueReward) {
  (void)valueReward;  // the offer panel lays itself out with it once it exists
  typeReward = code;
  SetShown(boxConfirmWatchAd, true);
}

}  // namespace game
