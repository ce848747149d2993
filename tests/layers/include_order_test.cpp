// The source tree keeps its layers: app -> game -> engine, and inside src/game one downward
// order of folders. A file may include its own folder and any folder below it, never one
// above it. Read from the sources themselves, so a new
// include that climbs fails here before it grows into a loop.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The game's folders from the bottom up; "" is the game's top (registration, dump, wiring),
// and content_check, which registers the whole game to validate scenes, stands on it.
const std::map<std::string, int>& GameLevels() {
  static const std::map<std::string, int> levels = {
      {"bignum", 0},    {"core", 1},  {"roads", 2},   {"ambience", 3}, {"buildings", 4},
      {"fire", 5},      {"rewards", 6}, {"cities", 7}, {"ads", 8},      {"staff", 9},
      {"settings", 10}, {"", 11},     {"content_check", 12},
  };
  return levels;
}

struct Include {
  std::string file;    // relative to src/
  std::string target;  // as written between the quotes
};

std::vector<Include> ReadIncludes(const fs::path& src) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::vector<Include> found;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      std::smatch m;
      if (std::regex_search(line, m, kInclude))
        found.push_back({fs::relative(entry.path(), src).generic_string(), m[1].str()});
    }
  }
  return found;
}

std::vector<std::string> Split(const std::string& path) {
  std::vector<std::string> parts;
  std::stringstream in(path);
  for (std::string part; std::getline(in, part, '/');) parts.push_back(part);
  return parts;
}

// "game/fire/dispatch.cpp" -> "fire"; "game/game.cpp" -> "" (the top).
std::string GameFolder(const std::vector<std::string>& parts) { return parts.size() > 2 ? parts[1] : ""; }

// Every include that breaks the order, as "file: target (why)". Layers: app may include
// game and engine, game may include engine, engine includes neither.
std::vector<std::string> Violations(const std::vector<Include>& includes) {
  const std::map<std::string, int> layer = {{"engine", 0}, {"game", 1}, {"app", 2}};
  std::vector<std::string> bad;
  for (const Include& inc : includes) {
    const std::vector<std::string> from = Split(inc.file);
    const std::vector<std::string> to = Split(inc.target);
    if (from.empty() || to.empty() || !layer.count(from[0]) || !layer.count(to[0])) continue;
    if (layer.at(to[0]) > layer.at(from[0])) {
      bad.push_back(inc.file + ": " + inc.target + " (" + from[0] + " must not include " + to[0] + ")");
      continue;
    }
    if (from[0] != "game" || to[0] != "game") continue;
    const std::string a = GameFolder(from), b = GameFolder(to);
    if (a == b) continue;
    const auto& levels = GameLevels();
    if (!levels.count(a) || !levels.count(b)) {
      bad.push_back(inc.file + ": " + inc.target + " (folder '" + (levels.count(a) ? b : a) +
                    "' has no place in the order; add it to GameLevels)");
      continue;
    }
    if (levels.at(b) >= levels.at(a))
      bad.push_back(inc.file + ": " + inc.target + " (" + (a.empty() ? "the top" : a) + " is not above " +
                    (b.empty() ? "the top" : b) + ")");
  }
  return bad;
}

std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "  " + line + "\n";
  return text;
}

TEST(IncludeOrder, TheSourcesKeepTheirLayersAndTheGameFoldersTheirOrder) {
  const fs::path src = fs::path(FIRETOWN_SOURCE_DIR) / "src";
  const std::vector<Include> includes = ReadIncludes(src);
  ASSERT_GT(includes.size(), 100u) << "no sources read under " << src;
  const std::vector<std::string> bad = Violations(includes);
  EXPECT_TRUE(bad.empty()) << "includes against the order:\n" << Join(bad);
}

// The rule itself, on a small made-up tree: what it must refuse and what it must let pass.
TEST(IncludeOrder, RefusesClimbingAndSidewaysIncludesAndUnplacedFolders) {
  struct Case {
    Include include;
    bool allowed;
  };
  const std::vector<Case> cases = {
      {{"game/fire/dispatch.cpp", "game/buildings/building_manager.h"}, true},  // down
      {{"game/fire/dispatch.cpp", "game/fire/fire_car_manager.h"}, true},       // own folder
      {{"game/game.cpp", "game/staff/manager_list.h"}, true},                   // top reaches all
      {{"app/dump.cpp", "game/dump.h"}, true},
      {{"game/core/wallet.cpp", "engine/store/store.h"}, true},
      {{"game/core/wallet.cpp", "game/cities/level_map.h"}, false},  // climbs
      {{"game/buildings/x.cpp", "game/fire/fire_car_manager.h"}, false},
      {{"game/cities/x.cpp", "game/game.h"}, false},                 // the top is above all
      {{"game/content_check/validate.cpp", "game/game.h"}, true},
      {{"game/newfolder/x.cpp", "game/core/game_manager.h"}, false},  // unplaced folder
      {{"engine/world.cpp", "game/core/game_manager.h"}, false},
      {{"engine/world.cpp", "app/boot.h"}, false},
      {{"game/core/x.cpp", "app/session.h"}, false},
  };
  for (const Case& c : cases) {
    const bool allowed = Violations({c.include}).empty();
    EXPECT_EQ(allowed, c.allowed) << c.include.file << " -> " << c.include.target;
  }
}

}  // namespace
