#pragma once
// Builds the game's scene in a world from a content folder.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/world.h"

namespace app {

// Registers the component types and loads the content. On failure returns false with every
// content problem in errors (one line each) and leaves nothing of the scene in the world.
bool BuildScene(engine::World& world, const std::filesystem::path& content, std::vector<std::string>& errors);

}  // namespace app
