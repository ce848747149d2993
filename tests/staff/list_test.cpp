// The manager list: its rows, browsing into the manager card, placing a manager on the
// opener's building, and the transfer question.
#include <gtest/gtest.h>

#include "engine/store/memory_store.h"
#include "game/core/scene_helpers.h"
#include "game/staff/staff_roster.h"
#include "support/town_builder.h"

namespace staff_test {
using namespace testtown;
namespace {

// Store comes before the options that are built on it, since members are set up in order of
// declaration. Tests adjust the options and then build a Town from them. Managers 0, 2 and 3 are
// owned, so a row's position is not its manager's number: ManagerRows()[1] is manager 2 and
// ManagerRows()[2] is manager 3.
struct ManagerListTest : ::testing::Test {
  engine::MemoryStore store;
  TownBuilder options = StaffStreet(store);
  ManagerListTest() {
    options.Cities(2).LastBuildingInSecondCity();
    // Roster order is not class or level order; 1 and 4 are not owned.
    options.roster = {Entry(0, "50", "300", 3, 2, true, ClassManager::Legendary), Entry(1, "50", "300", 1, 0, false),
                      Entry(2, "50", "300", 1, 0, true, ClassManager::Rare), Entry(3, "50", "300", 2, 5, true),
                      Entry(4, "50", "300", 1, 0, false)};
  }
};

TEST_F(ManagerListTest, RowsShowOwnedManagersInRosterOrder) {
  options.Before([](Town& t) { t.b(2).idManager = 3; });  // in the second city
  Town t(options);
  game::StaffRoster::Of(*t.gm).ButManagerList();
  EXPECT_TRUE(IsShown(t.managerList->object()));
  // Opened without a building panel, the list has no opener; this null is what separates browsing
  // from placing.
  EXPECT_EQ(t.managerList->myBoxBuildingUpgrade, nullptr);
  std::vector<ItemManager*> rows = t.ManagerRows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]->indexManager, 0);
  EXPECT_EQ(rows[1]->indexManager, 2);
  EXPECT_EQ(rows[2]->indexManager, 3);
  EXPECT_EQ(rows[0]->textClass->text, "LEGENDARY");
  EXPECT_EQ(rows[0]->textLevel->text, "Level 3");
  EXPECT_EQ(LitStars(rows[0]->listStars, false), 2);
  EXPECT_EQ(rows[0]->iconManager->sprite, "Full0");
  EXPECT_EQ(rows[0]->flagManager->sprite, "FlagA");
  EXPECT_EQ(rows[2]->flagManager->sprite, "FlagB");
  EXPECT_EQ(LitStars(rows[2]->listStars, false), 5);
  EXPECT_FALSE(IsShown(rows[0]->showWorking));
  EXPECT_TRUE(IsShown(rows[2]->showWorking));  // runs a building of another city
  EXPECT_FALSE(IsShown(t.managerList->itemManager));
  EXPECT_TRUE(IsShown(t.managerList->showList));
  EXPECT_FALSE(IsShown(t.managerList->showNoManager));

  // Opening again replaces the rows rather than adding to them.
  game::StaffRoster::Of(*t.gm).ButManagerList();
  // The frame lets rows dropped by the second filling leave their parent before the children are
  // counted. The expected 4 are three rows and the template they are made from.
  t.Frame();
  EXPECT_EQ(t.ManagerRows().size(), 3u);
  EXPECT_EQ(t.managerRows->ChildCount(), 4);
}

TEST_F(ManagerListTest, WithNoOwnedManagerOnlyTheEmptyMessageShows) {
  // The roster is changed on the options before the town exists, so the town starts with nobody
  // owned.
  for (ManagerCharacter& m : options.roster) m.unlocked = false;
  Town t(options);
  game::StaffRoster::Of(*t.gm).ButManagerList();
  EXPECT_TRUE(t.ManagerRows().empty());
  EXPECT_FALSE(IsShown(t.managerList->showList));
  EXPECT_TRUE(IsShown(t.managerList->showNoManager));
}

TEST_F(ManagerListTest, BrowsingOpensTheCardOverTheList) {
  Town t(options);
  game::StaffRoster::Of(*t.gm).ButManagerList();
  t.ManagerRows()[1]->ButItemClick();
  EXPECT_TRUE(IsShown(t.managerCard->object()));
  EXPECT_TRUE(IsShown(t.managerList->object()));
  EXPECT_EQ(t.managerCard->myIndexManager, 2);
  // With no opener a click must assign nobody, and -1 in idManager means no manager.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(t.b(i).idManager, -1);
}

TEST_F(ManagerListTest, PlacingAFreeManagerAppliesItAndClosesTheList) {
  // Two quests of one type that differ in the manager they name, so placing manager 2 may advance
  // the first and must leave the second at 0.
  options.Before([](Town& t) { t.city->listQuest = {Quest(TypeQuest::UseManager, 2), Quest(TypeQuest::UseManager, 0)}; });
  Town t(options);
  t.OpenListFor(0);
  EXPECT_EQ(t.managerList->myBoxBuildingUpgrade, t.upgrade);
  t.ManagerRows()[1]->ButItemClick();  // manager 2
  EXPECT_EQ(t.b(0).idManager, 2);
  // The fallback -5 is neither a manager nor the -1 of an empty building, so a key that was not
  // written fails here.
  EXPECT_EQ(store.GetInt("IDManager0", -5), 2);
  EXPECT_FALSE(IsShown(t.managerList->object()));
  EXPECT_FALSE(IsShown(t.managerQuestion->object()));
  EXPECT_EQ(t.upgrade->textLvManager->text, "Level 1");
  EXPECT_EQ(t.city->listQuest[0].currentValue, 1);
  EXPECT_EQ(t.city->listQuest[1].currentValue, 0);

  // Choosing the building's own manager again asks nothing and counts again.
  t.OpenListFor(0);
  t.ManagerRows()[1]->ButItemClick();
  EXPECT_FALSE(IsShown(t.managerQuestion->object()));
  EXPECT_EQ(t.b(0).idManager, 2);
  EXPECT_EQ(t.city->listQuest[0].currentValue, 2);

  // Another manager replaces it; the replaced one is free again.
  t.OpenListFor(0);
  t.ManagerRows()[0]->ButItemClick();
  EXPECT_EQ(t.b(0).idManager, 0);
  // Building 0 is already known to hold manager 0; the loop covers the others, so manager 2 must
  // not have been pushed into one of them.
  for (int i = 1; i < 3; ++i) EXPECT_NE(t.b(i).idManager, 2);
}

// Covers both answers to the question. Manager 3 runs building 2 in the second city and is asked
// for by building 0; until the confirmation neither building may change.
TEST_F(ManagerListTest, ABusyManagerMovesOnlyAfterTheQuestionIsConfirmed) {
  options.Before([](Town& t) {
    t.b(2).idManager = 3;  // level 2, 5 stars: collects by itself, 1 s cycle
    t.b(2).nameBuilding = "Harbor Cafe";
    t.b(2).iconBuilding = "CafeIcon";
  });
  Town t(options);
  BuildingManager& old = t.b(2);
  ASSERT_TRUE(old.GetEarnAuto());
  // Held by reference and read again after the transfer, so the later checks see the same record
  // updated. Three seconds per star would give 10 - 3 x 5 = -5, yet the cycle is expected to stop
  // at 1 s.
  const RunTimeProfit& oldRecord = t.gm->listRunProfit[old.indexRunProfit];
  ASSERT_FLOAT_EQ(oldRecord.totalTime, 1.0f);

  t.OpenListFor(0);
  t.ManagerRows()[2]->ButItemClick();  // manager 3
  ASSERT_TRUE(IsShown(t.managerQuestion->object()));
  EXPECT_EQ(t.managerQuestion->textInformation->text,
            "Manager3 is managing at Harbor Cafe. Do you want to transfer this manager?");
  EXPECT_EQ(t.managerQuestion->iconBuilding->sprite, "CafeIcon");
  EXPECT_EQ(t.managerQuestion->iconManager->sprite, "Full3");
  EXPECT_EQ(t.b(0).idManager, -1);

  t.managerQuestion->ButCloseBox();  // cancel: nothing changes, the list stays
  EXPECT_FALSE(IsShown(t.managerQuestion->object()));
  EXPECT_TRUE(IsShown(t.managerList->object()));
  EXPECT_EQ(old.idManager, 3);
  EXPECT_EQ(t.b(0).idManager, -1);

  // Cancelling left the list open with its opener, so the same row can be clicked again without
  // opening it anew.
  t.ManagerRows()[2]->ButItemClick();
  t.managerQuestion->ButConfirm();
  EXPECT_FALSE(IsShown(t.managerQuestion->object()));
  EXPECT_FALSE(IsShown(t.managerList->object()));
  EXPECT_EQ(t.b(0).idManager, 3);
  EXPECT_EQ(old.idManager, -1);
  // The emptied building must be saved too, or a reload would find manager 3 in two buildings.
  EXPECT_EQ(store.GetInt("IDManager2", -5), -1);
  EXPECT_FALSE(old.GetEarnAuto());
  EXPECT_FLOAT_EQ(oldRecord.totalTime, 10.0f);  // back to the cycle without stars
  // Only the base income is left; with manager 3 at level 2 it was 100 + 50 x 2 = 200.
  EXPECT_EQ(oldRecord.profit, "100");
}

TEST_F(ManagerListTest, RefreshingARowPushesTheChangeIntoItsBuilding) {
  options.Before([](Town& t) { t.b(1).idManager = 2; });
  Town t(options);
  game::StaffRoster::Of(*t.gm).ButManagerList();
  t.m(2).level = 7;
  t.m(2).star = 1;
  // Takes the manager's number, not the row's position: manager 2 is shown in row 1. Level and
  // star were set directly on the roster, so this call has to carry them to the row and the
  // building's record.
  t.managerList->UpdateItemManager(2);
  ItemManager* row = t.ManagerRows()[1];
  EXPECT_EQ(row->textLevel->text, "Level 7");
  EXPECT_EQ(LitStars(row->listStars, false), 1);
  const RunTimeProfit& record = t.gm->listRunProfit[t.b(1).indexRunProfit];
  EXPECT_EQ(record.profit, "450");  // 100 + 50 x 7
  // One star takes 3 s off the 10 s cycle.
  EXPECT_FLOAT_EQ(record.totalTime, 7.0f);
  // A manager without a row touches nothing visible.
  t.managerList->UpdateItemManager(4);
  // Manager 4 is not owned and has no row; the template's empty text shows that the update did not
  // land there instead.
  EXPECT_EQ(t.managerList->itemManager->GetComponent<ItemManager>()->textLevel->text, "");
}

}  // namespace
}  // namespace staff_test
