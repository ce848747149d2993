#pragma once
// Located type and range checks of the sound and sprite recipes and of the scene's layout
// numbers: what the synthesiser, the sprite painter and the layout read, checked before they
// read it (otherwise a wrong type fails later with no place, and an absurd number makes a
// scene that loads but cannot be played).
#include <filesystem>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/loader.h"

namespace game {

// `doc` is the whole sounds.json / sprites.json; problems are named FILE: JSON-PATH.
void CheckSoundRecipes(const nlohmann::json& doc, std::vector<engine::ContentError>& problems);
void CheckSpriteRecipes(const nlohmann::json& doc, std::vector<engine::ContentError>& problems);

// Positions, rotations, scales, anchors, pivots, sizes and the camera's zoom range in every
// scene file of `contentDir` (files that do not read are the loader's to report).
void CheckLayoutNumbers(const std::filesystem::path& contentDir, std::vector<engine::ContentError>& problems);

}  // namespace game
