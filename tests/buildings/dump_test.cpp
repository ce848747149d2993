// The buildings' part of the state dump.
#include <gtest/gtest.h>

#include "game/buildings/building_dump.h"
#include "support/town_builder.h"

namespace buildings_test {
using namespace testtown;
namespace {

// Dumps a town with one clean and one burning building plus a building component outside any city,
// then checks the JSON entry by entry. The fire is lit through the label button and firemen are
// unloaded by hand, so the burning entry holds live state when DumpBuildings reads the world. City
// buildings are expected first and the stray last.
TEST(BuildingsDump, ListsEveryBuildingWithItsFireAndLabel) {
  engine::MemoryStore store;
  Town town(ShopStreet(store));
  town.Frame();
  BuildingManager& b = town.b(1);
  b.moneyBurnt = "1500";
  town.label(1).ButFire();
  town.Arrive(*town.Unload(1));
  // With the first fireman arrived and this one not, countFireman must be 1 while the firemen
  // array has 2 entries.
  town.Unload(1);  // still walking
  engine::Object* stray = town.world.Create("Stray");
  // No city owns this component, so its entry must carry a null city instead of being left out.
  stray->AddComponent<BuildingManager>()->idBuilding = 9;

  const nlohmann::json dump = DumpBuildings(town.world);
  ASSERT_EQ(dump.size(), 3u);
  EXPECT_EQ(dump[0]["idBuilding"], 0);
  EXPECT_EQ(dump[0]["buildState"], "clean");
  EXPECT_EQ(dump[0]["label"]["butFire"], true);
  EXPECT_EQ(dump[0]["label"]["burnMoney"], "$0");
  const nlohmann::json& burning = dump[1];
  EXPECT_EQ(burning["city"]["name"], "City0");
  EXPECT_EQ(burning["city"]["index"], 0);
  EXPECT_EQ(burning["buildState"], "burnt");
  EXPECT_EQ(burning["levelBuilding"], 1);
  EXPECT_EQ(burning["idManager"], -1);
  EXPECT_EQ(burning["countFireman"], 1);
  EXPECT_EQ(burning["setFireTime"], false);
  EXPECT_EQ(burning["slots"].size(), 2u);
  EXPECT_EQ(burning["freeSlots"], 1);
  ASSERT_EQ(burning["firemen"].size(), 2u);
  EXPECT_EQ(burning["firemen"][0]["spraying"], true);
  EXPECT_EQ(burning["firemen"][1]["spraying"], false);
  EXPECT_EQ(burning["firemen"][0]["slot"], burning["slots"][0]);
  EXPECT_EQ(burning["label"]["numFireman"], "x3");
  EXPECT_EQ(burning["label"]["fireState"], true);
  EXPECT_EQ(burning["record"]["isRun"], false);
  EXPECT_EQ(burning["record"]["profit"], "100");
  EXPECT_TRUE(dump[2]["city"].is_null());
  EXPECT_EQ(dump[2]["idBuilding"], 9);
}

}  // namespace
}  // namespace buildings_test
