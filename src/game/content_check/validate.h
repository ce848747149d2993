#pragma once
// `firetown validate`: loads a content folder into a throw-away world and checks the game's
// invariants on top of the loader's own errors. Prints every problem; returns the exit code.
#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <string>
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

// The same checks without printing: every problem of `contentDir`, empty when it is sound
// (a running game checks an edited content with it before loading it; it leaves out the
// tables, which the generator checked when it made the content).
std::vector<engine::ContentError> ValidateContent(const std::filesystem::path& contentDir, bool tables = true);

// The names sprites.json and sounds.json define; unset when the file is absent.
struct RecipeNames {
  std::optional<std::set<std::string>> sprites;
  std::optional<std::set<std::string>> clips;
};
// Problems reading them go to `problems`.
RecipeNames ReadRecipeNames(const std::filesystem::path& contentDir, std::vector<engine::ContentError>& problems);

// The game's invariants over a loaded scene; `load` gives the places to report.
std::vector<engine::ContentError> CheckGameContent(engine::World& world, const engine::LoadResult& load,
                                                   const RecipeNames& recipes = {});

}  // namespace game
