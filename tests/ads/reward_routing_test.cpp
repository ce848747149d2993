// The watch-ad offers: how the shared panel describes each code, what each completed video
// grants through its owner, and the analytics event that follows.
#include "engine/log.h"
#include "game/core/scene_helpers.h"
#include "game/rewards/rewards.h"
#include "support/town_builder.h"

namespace ads_test {
namespace {

using namespace testtown;

TEST_F(AdsTest, ThePanelDescribesEachOffer) {
  struct Case {
    int code;
    std::string value, icon, reward, detail;
  };
  // Codes 0, 3, 4 and 7 carry no value because their texts are fixed. For the others the value
  // appears in both the reward and the detail text.
  const std::vector<Case> cases = {
      {0, "", "LootBox", "Loot Box", "Watch an ad to get a free loot box"},
      {1, "100", "Gold", "+100 Gold", "Watch an ad to get 100 gold"},
      {2, "20", "Diamond", "+20 Diamonds", "Watch an ad to get 20 diamonds"},
      {3, "", "Spin", "Spin Wheel", "Watch an ad to get one spin of the wheel"},
      {4, "", "X2", "X2 Income", "Watch an ad to double your income for 30 minutes"},
      {5, "$2.00K", "Money", "+$2.00K", "Watch an ad to double your earnings to $2.00K"},
      {6, "$15.0K", "Money", "+$15.0K", "Watch an ad to get the bank truck's loot"},
      {7, "", "GoldTruck", "Gold Truck", "Watch an ad to send out the super fire truck"},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    gm->OpenWatchAdOffer(c.code, c.value);
    EXPECT_EQ(gm->typeReward, c.code);
    EXPECT_TRUE(gm->boxConfirmWatchAd->activeSelf());
    EXPECT_EQ(icon->sprite, c.icon);
    EXPECT_EQ(textReward->text, c.reward);
    EXPECT_EQ(textDetail->text, c.detail);
    // Closing between cases proves that each offer reopens the panel, and it plays the sound
    // counted at the end.
    box->ButCloseBox();
    EXPECT_FALSE(gm->boxConfirmWatchAd->activeSelf());
  }
  // An unknown code leaves the panel as it was.
  gm->OpenWatchAdOffer(9, "x");
  // Code 7 was the last valid case, so its text must still be there after code 9.
  EXPECT_EQ(textReward->text, "Gold Truck");
  EXPECT_EQ(CountSound(gm->clipCloseBox), static_cast<int>(cases.size()));
}

TEST_F(AdsTest, EachCompletedOfferGrantsThroughItsOwnerAndReportsItsPlacement) {
  Start();
  // This small scene has neither a shop panel nor a bank truck: their owners say so when the
  // grant reaches them.
  engine::LogCapture log;
  // Offer 5 doubles the come-back money, so its panel is opened and given 1000 to become 2000.
  gm->boxComeBack->SetActive(true);
  gm->moneyComeBack = "1000";
  gm->timeXIncome = 600;  // still running when the last offer is done

  for (int code = 0; code <= 7; ++code) {
    gm->OpenWatchAdOffer(code, "");
    WatchToTheEnd();
  }
  std::vector<std::string> owners;
  // Owners are collected in log order, so a missing, repeated or swapped grant changes the list.
  for (const auto& line : log.lines()) {
    if (line.text.find("free loot box") != std::string::npos) owners.push_back("free box");
    if (line.text.find("bank truck") != std::string::npos) owners.push_back("bank truck");
  }
  EXPECT_EQ(owners, (std::vector<std::string>{"free box", "bank truck"}));
  // The offers were opened with empty values, so the 100 gold and 20 diamonds come from the grant
  // itself and not from the text passed to the panel.
  EXPECT_EQ(gm->totalGold, "100");
  EXPECT_EQ(gm->totalDiamond, "20");
  EXPECT_EQ(gm->totalWheel, 1);
  EXPECT_EQ(store().GetString("TotalGold", ""), "100");
  EXPECT_EQ(store().GetString("TotalDiamond", ""), "20");
  EXPECT_TRUE(gm->isXIncome);
  EXPECT_EQ(gm->moneyComeBack, "2000");
  EXPECT_TRUE(gm->isGoldTruck);
  // The event names are compared exactly and in code order from 0 to 7, so their spelling here is
  // part of what is checked.
  EXPECT_EQ(EventValues("rv_finish", "placement"),
            (std::vector<std::string>{"Reward lot box", "Reward free gold", "Reward free diamond", "Reward wheel spin",
                                      "Reward x income", "Reward x come back", "Reward bank truck", "Reward gold truck"}));
}

TEST_F(AdsTest, AnOwnerNotInTheGameIsLogged) {
  Start();
  engine::LogCapture log;
  for (int code : {0, 6}) {
    gm->OpenWatchAdOffer(code, "");
    WatchToTheEnd();
  }
  int warnings = 0;
  // Counts warnings of every origin, so an unrelated one during these two offers would also fail
  // the test.
  for (const auto& line : log.lines()) warnings += line.level == engine::LogLevel::Warning;
  EXPECT_EQ(warnings, 2);
  // The placement is reported even though the owner is absent.
  EXPECT_EQ(EventValues("rv_finish", "placement").size(), 2u);
}

TEST_F(AdsTest, TheRewardFollowsTheOfferOpenedLast) {
  Start();
  // Both calls write the same typeReward field, so the second offer replaces the first and a
  // single video pays gold only.
  gm->OpenWatchAdOffer(7, "");
  gm->OpenWatchAdOffer(1, "100");
  WatchToTheEnd();
  EXPECT_FALSE(gm->isGoldTruck);
  EXPECT_EQ(gm->totalGold, "100");
}

TEST_F(AdsTest, AnUnknownCodeGrantsAndReportsNothing) {
  Start();
  // Setting the field directly skips the opening call. The valid codes end at 7, so 8 is the first
  // one without an owner.
  gm->typeReward = 8;
  WatchToTheEnd();
  EXPECT_EQ(gm->totalGold, "0");
  EXPECT_TRUE(EventValues("rv_finish", "placement").empty());
}

TEST_F(AdsTest, TheComeBackOfferShowsTwiceTheAmountInShortFormWithTheDollar) {
  Start();
  gm->boxComeBack->SetActive(true);
  // Twice 1250000 is 2500000, which the short form writes in millions.
  gm->moneyComeBack = "1250000";
  game::Rewards::Of(*gm).ButX2WatchAdComeBack();
  EXPECT_EQ(gm->typeReward, 5);
  EXPECT_EQ(textReward->text, "+" + game::ShortAmount("2500000", true));
  // The expected text above comes from the same formatter, so the dollar sign and the M are also
  // checked on their own.
  EXPECT_EQ(textReward->text.substr(0, 2), "+$");
  EXPECT_NE(textReward->text.find('M'), std::string::npos);
}

}  // namespace
}  // namespace ads_test
