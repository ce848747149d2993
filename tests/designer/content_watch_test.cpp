// `firetown play --watch` without a window: a running session follows its content folder.
// A table edited (the bakery's profit) is made into content by the generator and seen by the
// running game without a restart, on the same save and with the camera where it was; a
// broken edit (a hand-broken scene value, a broken table) leaves the running content as it
// was, with the located problem shown over the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/content_watch.h"
#include "app/session.h"
#include "content/fixture.h"
#include "engine/object.h"
#include "engine/store/memory_store.h"
#include "engine/ui.h"
#include "game/buildings/building_manager.h"
#include "game/core/camera_manager.h"
#include "game/core/game_manager.h"
#include "support/read_file.h"

namespace {

namespace fs = std::filesystem;

void Edit(const fs::path& path, const std::string& from, const std::string& to) {
  std::string text = ReadFile(path);
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from << " not in " << path;
  text.replace(at, from.size(), to);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

game::BuildingManager* Bakery(app::Session& session) {
  engine::Object* b0 = session.world().Find("Cities/City0/Buildings/B0");
  return b0 ? b0->GetComponent<game::BuildingManager>() : nullptr;
}

std::string Overlay(app::Session& session) {
  engine::Object* text = session.world().Find("ContentProblems/Band/Text");
  auto* t = text ? text->GetComponent<engine::Text>() : nullptr;
  return t ? t->text : "";
}

TEST(ContentWatch, AnEditIsSeenWithoutARestartAndABrokenOneLeavesTheRunningContent) {
  content_test::TempContent dir, saves;
  fs::remove_all(dir.dir());
  fs::copy(std::string(FIRETOWN_SOURCE_DIR) + "/content", dir.dir(), fs::copy_options::recursive);

  app::SessionOptions options;
  options.content = dir.dir();
  options.save = saves.dir() / "save.db";
  options.manualClock = true;
  options.clockStart = 1700000000;
  options.openStore = [](const fs::path&) { return std::make_unique<engine::MemoryStore>(); };
  app::Session session(options);
  ASSERT_TRUE(session.Boot());
  for (int f = 0; f < 30; ++f) session.Frame(1.0f / 60);
  ASSERT_NE(Bakery(session), nullptr);
  EXPECT_EQ(Bakery(session)->profitBuilding, "15");
  game::GameManager::Of(&session.world())->totalMoney = "123456";
  game::GameManager::Of(&session.world())->UpdateMoney();  // stored, as every earn and spend is
  game::GameManager::Of(&session.world())->myCamera->object()->SetPosition({6, 40, -64});

  app::ContentWatchOptions watchOptions;
  watchOptions.generator = std::string(FIRETOWN_SOURCE_DIR) + "/tools/gen_content.py";
  watchOptions.firetown = FIRETOWN_BINARY;
  watchOptions.pollSeconds = 0;
  app::ContentWatch watch(session, dir.dir(), watchOptions);
  EXPECT_FALSE(watch.Look());  // nothing changed

  // The designer raises the bakery's profit per cycle in its table and saves.
  Edit(dir.dir() / "tables/buildings.csv", "0,Corner Bakery,Bakery_Management,500,2,15,",
       "0,Corner Bakery,Bakery_Management,500,2,20,");
  EXPECT_FALSE(watch.Look());  // seen; acted on once it holds still
  ASSERT_TRUE(watch.Look()) << ::testing::PrintToString(watch.problems());
  for (int f = 0; f < 5; ++f) session.Frame(1.0f / 60);
  EXPECT_EQ(Bakery(session)->profitBuilding, "20");
  EXPECT_EQ(game::GameManager::Of(&session.world())->totalMoney, "123456");  // the same save
  const engine::Vec3 at = game::GameManager::Of(&session.world())->myCamera->object()->position();
  EXPECT_FLOAT_EQ(at.x, 6);
  EXPECT_FLOAT_EQ(at.z, -64);
  const engine::World* running = &session.world();

  // A broken hand edit of the scene: refused with its place, the running game untouched.
  Edit(dir.dir() / "scene/10-cities.json", "\"profitBuilding\": \"20\"", "\"profitBuilding\": \"lots\"");
  watch.Look();
  EXPECT_FALSE(watch.Look());
  EXPECT_EQ(&session.world(), running);
  EXPECT_EQ(Bakery(session)->profitBuilding, "20");
  ASSERT_FALSE(watch.problems().empty());
  EXPECT_NE(watch.problems().front().find("10-cities.json"), std::string::npos) << watch.problems().front();
  EXPECT_NE(watch.problems().front().find("profitBuilding"), std::string::npos) << watch.problems().front();
  EXPECT_NE(Overlay(session).find("CONTENT REFUSED"), std::string::npos);
  EXPECT_NE(Overlay(session).find("profitBuilding: money \"lots\""), std::string::npos) << Overlay(session);
  for (int f = 0; f < 5; ++f) session.Frame(1.0f / 60);  // and it plays on
  EXPECT_EQ(game::GameManager::Of(&session.world())->world(), running);

  // A broken table: the generator's refusal, with file, line and field, is what shows.
  Edit(dir.dir() / "tables/buildings.csv", "0,Green Grocer,Grocery_Management,1500,2,", "0,Green Grocer,Grocery_Management,1500,two,");
  watch.Look();
  EXPECT_FALSE(watch.Look());
  EXPECT_EQ(&session.world(), running);
  ASSERT_FALSE(watch.problems().empty());
  EXPECT_NE(watch.problems().back().find("buildings.csv:3: firemen: 'two' is not a whole number"), std::string::npos)
      << watch.problems().back();
  EXPECT_NE(Overlay(session).find("firemen: 'two'"), std::string::npos) << Overlay(session);

  // Mended, the content loads again and the problems go.
  Edit(dir.dir() / "tables/buildings.csv", "0,Green Grocer,Grocery_Management,1500,two,", "0,Green Grocer,Grocery_Management,1500,2,");
  watch.Look();
  EXPECT_TRUE(watch.Look()) << ::testing::PrintToString(watch.problems());
  EXPECT_TRUE(watch.problems().empty());
  EXPECT_EQ(Overlay(session), "");
  EXPECT_EQ(watch.reloads(), 2);
  session.Quit();
}

}  // namespace
