#pragma once
// `firetown validate` on the designer's tables (content/tables/, docs/content.md): each table
// reads (JSON with the place of a syntax error, CSV by line), has its fields, holds numbers
// and names where they belong, and agrees with the scene loaded from the same folder, so a
// table changed without regenerating is caught where the generator is not at hand. The
// generator's own check (tools/gen_content.py --verify) compares every field; this one the
// numbers a designer tunes.
#include <filesystem>
#include <vector>

#include "engine/content/loader.h"

namespace engine {
class World;
}

namespace game {

// Nothing when the folder has no tables/. `scene` is the world the folder loaded into, or
// nullptr when it did not load (then only the tables themselves are checked).
std::vector<engine::ContentError> CheckTables(const std::filesystem::path& contentDir, engine::World* scene);

}  // namespace game
