#pragma once
// `firetown validate`: loads a content folder into a throw-away world and checks the game's
// invariants on top of the loader's own errors. Prints every problem; returns the exit code.
#include <filesystem>
#include <ostream>
#include <vector>

#include "engine/content/loader.h"

namespace engine {
class World;
}

namespace game {

// Loads `contentDir` and prints every problem as FILE: JSON-PATH: message, then a summary
// line. The game's invariants are checked only on a scene that loaded without errors (a scene
// with broken references would only repeat them). 0 when sound, 1 otherwise.
int RunValidate(const std::filesystem::path& contentDir, std::ostream& out);

// The game's invariants over a loaded scene; `load` gives the places to report.
std::vector<engine::ContentError> CheckGameContent(engine::World& world, const engine::LoadResult& load);

}  // namespace game
