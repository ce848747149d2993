#pragma once
// What the save command and a launch share about save files: how one is opened on this
// platform, and the city names the content gives the saved city index.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/store/backups.h"

namespace app {

// Opens (or creates) save files the way this build saves: SQLite natively, with its
// integrity check.
engine::BackupShelf::Opener NativeSaveOpener();
// The city names of a content folder in city-list order; empty when it cannot be read.
std::vector<std::string> CityNames(const std::filesystem::path& content);

}  // namespace app
