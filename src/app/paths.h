#pragma once
#include <filesystem>

namespace app {

// The content folder the build was made from (overridable with --content).
std::filesystem::path DefaultContentDir();
// The player's save: $XDG_DATA_HOME/firetown/save.db.
std::filesystem::path DefaultSave();
// Deletes a save file with its journal, analytics, backups and lock files. Throws
// std::runtime_error, and deletes nothing, when the file there is not a save of this game (or
// its analytics neighbour is not the game's): --fresh must never take a player's other files.
void RemoveSave(const std::filesystem::path& save);

}  // namespace app
