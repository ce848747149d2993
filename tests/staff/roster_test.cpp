// The roster: loading and writing through each manager's saved state, the money formulas,
// the walks into the buildings a manager runs, and the managers in the state dump.
#include <gtest/gtest.h>

#include "engine/store/memory_store.h"
#include "game/core/scene_helpers.h"
#include "game/staff/staff_components.h"
#include "game/staff/staff_roster.h"
#include "support/town_builder.h"

namespace staff_test {
using namespace testtown;
namespace {

std::vector<ManagerCharacter> Roster(int count) {
  std::vector<ManagerCharacter> roster;
  for (int i = 0; i < count; ++i) roster.push_back(Entry(i, "25", "300", 1 + i % 3, i % 2, i % 4 == 0));
  return roster;
}

TEST(Roster, AuthoredValuesUntilChangedThenTheSavedValuesWin) {
  engine::MemoryStore store;
  TownBuilder options = StaffStreet(store);
  options.roster = Roster(13);
  {
    Town t(options);
    for (int i = 0; i < 13; ++i) {
      EXPECT_EQ(t.m(i).level, 1 + i % 3) << i;
      EXPECT_EQ(t.m(i).star, i % 2) << i;
      EXPECT_EQ(t.m(i).unlocked, i % 4 == 0) << i;
    }
    // Position 12: the digits follow the name with no separator.
    t.m(12).level = 9;
    t.m(12).star = 4;
    t.m(12).unlocked = false;
    game::StaffRoster::Of(*t.gm).UpdateLevelManager(12);
    StaffRoster::Of(*t.gm).UpdateStarManager(12);
    game::StaffRoster::Of(*t.gm).UpdateUnlockManager(12);
    t.m(1).unlocked = true;
    game::StaffRoster::Of(*t.gm).UpdateUnlockManager(1);
  }
  store.SimulateCrash();  // each write was flushed at once
  EXPECT_EQ(store.GetInt("ManagerLevel12", 0), 9);
  EXPECT_EQ(store.GetInt("ManagerStar12", 0), 4);
  EXPECT_EQ(store.GetInt("ManagerUnlock12", -1), 0);
  EXPECT_EQ(store.GetInt("ManagerUnlock1", -1), 1);
  store.SetInt("ManagerUnlock4", 2);  // only 1 means owned
  Town again(options);
  EXPECT_EQ(again.m(12).level, 9);
  EXPECT_EQ(again.m(12).star, 4);
  EXPECT_FALSE(again.m(12).unlocked);
  EXPECT_TRUE(again.m(1).unlocked);
  EXPECT_FALSE(again.m(4).unlocked);
  EXPECT_EQ(again.m(2).level, 3);  // untouched: still authored
}

TEST(Roster, MoneyFormulasAreThePerLevelBaseTimesTheLevel) {
  engine::MemoryStore store;
  TownBuilder options = StaffStreet(store);
  options.roster = {Entry(0, "25", "500", 1, 0, true), Entry(1, "123456789012345678901234567890", "7", 1, 0, true)};
  Town t(options);
  GameManager& gm = *t.gm;
  EXPECT_EQ(gm.GetManagerMoneyIncome(0, 0), "0");
  EXPECT_EQ(gm.GetManagerMoneyIncome(4, 0), "100");
  EXPECT_EQ(StaffRoster::Of(gm).GetManagerMoneyUpgrade(1, 0), "500");
  EXPECT_EQ(StaffRoster::Of(gm).GetManagerMoneyUpgrade(2, 0), "1000");
  EXPECT_EQ(gm.GetManagerMoneyIncome(10, 1), "1234567890123456789012345678900");
  // A corrupt negative level must not become a minus sign in a money string.
  EXPECT_EQ(gm.GetManagerMoneyIncome(-3, 0), "0");
  EXPECT_EQ(StaffRoster::Of(gm).GetManagerMoneyUpgrade(5, 7), "0");  // no such manager
}

TEST(Roster, ChangesReachEveryBuildingTheManagerRunsInEveryCity) {
  engine::MemoryStore store;
  TownBuilder options = StaffStreet(store);
  options.Cities(2).LastBuildingInSecondCity();
  options.roster = {Entry(0, "50", "300", 1, 0, true), Entry(1, "50", "300", 1, 0, true)};
  // Two buildings share manager 0 (an old save); the walk must not stop at the first.
  options.Before([](Town& t) {
    t.b(0).idManager = 0;
    t.b(2).idManager = 0;
    t.b(1).idManager = 1;
  });
  Town t(options);
  for (int i = 0; i < 3; ++i) t.gm->listRunProfit[i].isRun = true;
  EXPECT_EQ(t.gm->listRunProfit[t.b(2).indexRunProfit].profit, "150");
  t.m(0).level = 3;
  t.m(0).star = 2;
  game::StaffRoster::Of(*t.gm).UpdateIncomeBuilding(0);
  StaffRoster::Of(*t.gm).UpdateCooldownBuilding(0);
  for (int i : {0, 2}) {
    const RunTimeProfit& record = t.gm->listRunProfit[t.b(i).indexRunProfit];
    EXPECT_EQ(record.profit, "250") << i;            // 100 + 50 x 3
    EXPECT_FLOAT_EQ(record.totalTime, 4.0f) << i;    // 10 - 3 x 2
  }
  const RunTimeProfit& other = t.gm->listRunProfit[t.b(1).indexRunProfit];
  EXPECT_EQ(other.profit, "150");
  EXPECT_FLOAT_EQ(other.totalTime, 10.0f);

  // A manager running nothing changes nothing, and -1 is nobody.
  t.gm->listManager.push_back(Entry(2, "50", "300", 9, 5, true));
  game::StaffRoster::Of(*t.gm).UpdateIncomeBuilding(2);
  StaffRoster::Of(*t.gm).UpdateCooldownBuilding(-1);
  EXPECT_EQ(other.profit, "150");
  EXPECT_FLOAT_EQ(other.totalTime, 10.0f);
}

TEST(Roster, DumpListsEachManagersChangingState) {
  engine::MemoryStore store;
  TownBuilder options = StaffStreet(store);
  options.roster = {Entry(0, "25", "300", 1, 0, false), Entry(1, "25", "300", 4, 3, true)};
  Town t(options);
  const nlohmann::json managers = DumpManagers(t.world);
  ASSERT_EQ(managers.size(), 2u);
  EXPECT_EQ(managers[1], (nlohmann::json{{"idManager", 1}, {"level", 4}, {"star", 3}, {"unlocked", true}}));
  EXPECT_EQ(managers[0]["unlocked"], false);
}

}  // namespace
}  // namespace staff_test
