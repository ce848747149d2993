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

// The game's folders from the bottom up, as src/game/CMakeLists.txt links them (one library
// each, each linked to the one below): "top" there is src/game itself, "" here. So the includes
// are checked against the very order the linker enforces for calls.
std::map<std::string, int> ReadGameLevels() {
  std::ifstream in(fs::path(FIRETOWN_SOURCE_DIR) / "src" / "game" / "CMakeLists.txt");
  std::stringstream text;
  text << in.rdbuf();
  std::smatch m;
  const std::string cmake = text.str();
  std::map<std::string, int> levels;
  if (!std::regex_search(cmake, m, std::regex(R"(set\(FIRETOWN_GAME_ORDER ([a-z_ ]+)\))"))) return levels;
  std::stringstream names(m[1].str());
  int level = 0;
  for (std::string name; names >> name;) levels[name == "top" ? "" : name] = level++;
  return levels;
}

const std::map<std::string, int>& GameLevels() {
  static const std::map<std::string, int> levels = ReadGameLevels();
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

TEST(IncludeOrder, EveryGameFolderHasItsPlaceInTheLinkOrder) {
  const std::map<std::string, int>& levels = GameLevels();
  ASSERT_FALSE(levels.empty()) << "no FIRETOWN_GAME_ORDER in src/game/CMakeLists.txt";
  EXPECT_EQ(levels.at("bignum"), 0);
  EXPECT_EQ(levels.at("core"), 1);
  for (const auto& entry : fs::directory_iterator(fs::path(FIRETOWN_SOURCE_DIR) / "src" / "game")) {
    if (entry.is_directory()) {
      EXPECT_TRUE(levels.count(entry.path().filename().string())) << entry.path() << " has no place in the order";
    }
  }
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
