#pragma once
// `firetown validate`: loads a content folder into a throw-away world and checks the game's
// invariants on top of the loader's own errors. Prints every problem; returns the exit code.
#include <filesystem>
#include <ostream>

namespace game {

int RunValidate(const std::filesystem::path& contentDir, std::ostream& out);

}  // namespace game
