#pragma once
// The game's top: its components by name for the content loader, and GameManager made whole
// (the start-up and frame steps and the handler names of every folder, game_sequence.cpp).
#include <memory>

namespace engine {
class Object;
}

namespace game {

class GameManager;

// Registers every game component with engine::ComponentRegistry. Idempotent.
void RegisterGameComponents();

// A GameManager with the game's start-up, frame loop and handler names installed: what the
// content loader makes for "GameManager", and the way tests add one by hand.
std::unique_ptr<GameManager> MakeGameManager();
GameManager* AddGameManager(engine::Object& object);

}  // namespace game
