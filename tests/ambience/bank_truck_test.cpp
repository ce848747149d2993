// The bank truck: its offer of 150 income cycles, the wait while nothing earns, the 30-s
// refresh, the reward of the current city only, the wander over the road network and the
// vanish.
#include <gtest/gtest.h>

#include <set>

#include "engine/log.h"
#include "game/bignum/string_math.h"
#include "game/cities/city_flow.h"
#include "support/town_builder.h"

using namespace testtown;

namespace {

// Nothing earns at start: no truck and no offer, and a later check finds nothing either;
// the check after income appears shows 150 cycles of it and sends the truck out.
TEST(BankTruck, StaysAwayUntilSomethingEarns) {
  Town town(BankStreet());
  town.Frame();
  BankTruckParts& c = town.c();
  EXPECT_FALSE(c.truck->object()->activeSelf());
  EXPECT_FALSE(c.label->butEarn->activeSelf());
  ASSERT_TRUE(c.label->mesRunTime);
  EXPECT_GE(c.label->timeShowAgain, 30);
  EXPECT_LE(c.label->timeShowAgain, 60);

  town.Run(c.label->timeShowAgain + 0.1f);
  EXPECT_FALSE(c.truck->object()->activeSelf());
  EXPECT_TRUE(c.label->mesRunTime);  // waiting again
  EXPECT_LT(c.label->runTimeShow, 1);

  town.Earn("100");
  town.Earn("20");
  town.Run(c.label->timeShowAgain - c.label->runTimeShow + 0.1f);
  EXPECT_TRUE(c.truck->object()->activeSelf());
  EXPECT_TRUE(c.label->butEarn->activeSelf());
  EXPECT_FALSE(c.label->mesRunTime);
  EXPECT_EQ(c.label->moneyReward, "18000");
  EXPECT_EQ(c.label->earMoney->text, "$18.0K");
  EXPECT_TRUE(c.truck->isMoving || c.truck->standCar);
}

// A rise in income shows at the next 30-s refresh only; the reward pays the amount last
// computed, the truck vanishes in a 1-s effect, and it comes back 30-60 s later from the
// node it last reached.
TEST(BankTruck, RefreshRewardAndReturn) {
  Town town(BankStreet());
  town.Earn("10");
  town.Frame();
  BankTruckParts& c = town.c();
  ASSERT_TRUE(c.label->butEarn->activeSelf());
  EXPECT_EQ(c.label->moneyReward, "1500");

  town.Earn("10");
  town.Run(29.8f);
  EXPECT_EQ(c.label->moneyReward, "1500");
  town.Run(0.4f);
  EXPECT_EQ(c.label->moneyReward, "3000");
  EXPECT_EQ(c.label->earMoney->text, "$3.0K");

  town.Earn("10");  // not in the offer until the next refresh
  town.Run(2);
  const std::string money = town.gm->totalMoney;
  town.gm->RewardBankTruck();
  EXPECT_EQ(town.gm->totalMoney, StringMath::CongSoNguyen(money, "3000"));
  EXPECT_EQ(town.store.GetString(kKeyTotalMoney, ""), town.gm->totalMoney);
  EXPECT_FALSE(c.truck->object()->activeSelf());
  EXPECT_FALSE(c.label->butEarn->activeSelf());
  ASSERT_TRUE(c.label->mesRunTime);
  engine::Object* effect = town.world.Find("Poof");
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->position(), c.truck->pointTitle->position());
  town.Run(0.9f);
  EXPECT_NE(town.world.Find("Poof"), nullptr);
  town.Run(0.2f);
  EXPECT_EQ(town.world.Find("Poof"), nullptr);

  // A second reward for the same offer pays nothing.
  {
    engine::LogCapture capture;
    town.gm->RewardBankTruck();
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1);
  }
  EXPECT_EQ(town.gm->totalMoney, StringMath::CongSoNguyen(money, "3000"));

  Node* last = c.truck->nodeCurrent;
  town.Run(c.label->timeShowAgain - c.label->runTimeShow + 0.1f);
  EXPECT_TRUE(c.truck->object()->activeSelf());
  EXPECT_EQ(c.label->moneyReward, "4500");
  ASSERT_FALSE(c.truck->listPath.empty());
  EXPECT_EQ(c.truck->listPath.front(), last->object());
}

// The wander: every destination is a node other than the network's first, the route is the
// shortest path from the node last reached, and the truck stands 1 s at each end. A target
// equal to the current node is a one-node route: the truck stops at once.
TEST(BankTruck, WandersBetweenRandomNodes) {
  Town town(BankStreet());
  town.Earn("1");
  town.Frame();
  BankTruckParts& c = town.c();
  std::set<std::string> destinations;
  int oneNodeRoutes = 0;
  for (int trip = 0; trip < 30; ++trip) {
    c.truck->SetMoveAway();
    ASSERT_FALSE(c.truck->listPath.empty());
    EXPECT_EQ(c.truck->listPath.front(), c.truck->nodeCurrent->object());
    engine::Object* end = c.truck->listPath.back();
    destinations.insert(end->name());
    if (c.truck->listPath.size() == 1) {
      ++oneNodeRoutes;
      town.Frame();
      EXPECT_FALSE(c.truck->isMoving);
      EXPECT_TRUE(c.truck->standCar);
    }
    int frames = 0;
    while (c.truck->isMoving && frames++ < 2000) town.Frame();
    ASSERT_FALSE(c.truck->isMoving) << "trip " << trip;
    EXPECT_EQ(c.truck->nodeCurrent->object(), end);
    EXPECT_NEAR(engine::Distance(c.truck->object()->position(), end->position()), 0, 1e-4f);
    town.Run(0.9f);
    EXPECT_TRUE(c.truck->standCar);
    c.truck->standCar = false;  // the test sends the next trip itself
  }
  EXPECT_EQ(destinations, (std::set<std::string>{"N1", "N2"}));
  EXPECT_GT(oneNodeRoutes, 0);

  // Left alone it drives on after its second of standing.
  town.Run(0.02f);
  c.truck->standCar = true;
  c.truck->runTimeStand = 0;
  town.Run(0.96f);
  EXPECT_FALSE(c.truck->isMoving);
  town.Run(0.06f);
  EXPECT_FALSE(c.truck->standCar);
  EXPECT_FALSE(c.truck->listPath.empty());
}

// Only the current city's offer is paid; the offer button opens the watch-ad panel with the
// bank truck's code and amount.
TEST(BankTruck, OnlyTheCurrentCityIsRewarded) {
  Town town(BankStreet(2));
  town.gm->indexLevelMap = 1;
  game::CityFlow::Of(*town.gm).LoadLevelMap();
  town.Earn("7");
  town.Frame();
  ASSERT_TRUE(town.c(0).label->butEarn->activeSelf());
  ASSERT_TRUE(town.c(1).label->butEarn->activeSelf());

  ASSERT_TRUE(town.c(1).label->SendCall("ButWatchAdToGetMoney"));
  EXPECT_EQ(town.gm->typeReward, 6);
  EXPECT_TRUE(town.gm->boxConfirmWatchAd->activeSelf());

  const std::string money = town.gm->totalMoney;
  town.gm->RewardBankTruck();
  EXPECT_EQ(town.gm->totalMoney, StringMath::CongSoNguyen(money, "1050"));
  EXPECT_TRUE(town.c(0).label->butEarn->activeSelf());
  EXPECT_FALSE(town.c(1).label->butEarn->activeSelf());
}

// A road network of one node gives the truck nowhere to go: logged, and it stays put.
TEST(BankTruck, OneNodeNetworkIsLogged) {
  Town town(BankStreet());
  town.c().graph->m_Nodes.resize(1);
  town.Earn("5");
  engine::LogCapture capture;
  town.Run(2);
  EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1);
  EXPECT_FALSE(town.c().truck->isMoving);
  EXPECT_EQ(town.c().truck->object()->position(), (engine::Vec3{0, 0, 0}));
}

}  // namespace
