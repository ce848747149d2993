#pragma once
// Where the save lives on desktop builds: $XDG_DATA_HOME/firetown/, else
// $HOME/.local/share/firetown/. The analytics log sits beside the save.
#include <cstdint>
#include <filesystem>

namespace engine {

// The directory for the save. An unset, empty or relative XDG_DATA_HOME is ignored (as the
// XDG rules say). With no HOME either, falls back to "./firetown" and logs a warning.
std::filesystem::path DefaultSaveDir();
// DefaultSaveDir() / "save.db".
std::filesystem::path DefaultSavePath();
// Beside the save, same stem: ".../save.db" -> ".../save.analytics.jsonl".
std::filesystem::path AnalyticsPathFor(const std::filesystem::path& savePath);

// Refuses a save path the game must not open or create, before anything is made beside it:
// an empty path, a folder, something that is not a regular file, and a link whose target is
// missing (which would silently become a new game somewhere else). Throws StoreError.
void CheckSavePath(const std::filesystem::path& path);
// The file a save path names, links followed (the lock and the holder are matched on it), or
// the path itself when it cannot be resolved.
std::filesystem::path ResolvedSavePath(const std::filesystem::path& path);

// The SQLite application id ("FTWN") a native save carries in its header.
inline constexpr int32_t kSaveApplicationId = 0x4654574E;
// Whether the file starts as a native save does: the SQLite header with that application id.
// Reads the first 100 bytes only; opens nothing.
bool IsSaveFile(const std::filesystem::path& path);

}  // namespace engine
