// The income timers, the income per minute, offline earnings with the come-back panel, and
// the timed double income.
#include <gtest/gtest.h>

#include <limits>

#include "game/bignum/string_math.h"
#include "game/buildings/building_manager.h"
#include "game/cities/level_map.h"
#include "game/rewards/rewards.h"
#include "support/town_builder.h"

using namespace testtown;
using game::GameManager;
using game::Rewards;
using game::RunTimeProfit;

namespace {

// A city with one money quest, shown as the current one, and a building mesh that the
// camera sees.
struct CityScene {
  game::LevelMap* city = nullptr;
  engine::Object* mesh = nullptr;
  engine::Object* effect = nullptr;
};

// Copies of a template made at a position land at the top level.
int TopLevelCopiesIn(engine::World& w, const std::string& prefix) {
  int n = 0;
  for (int i = 0; i < w.TopLevelCount(); ++i) n += w.TopLevel(i)->name().starts_with(prefix);
  return n;
}

CityScene AddCity(engine::World& w, GameManager& gm, int64_t questTarget) {
  CityScene scene;
  engine::Object* cityObject = w.Create("Street0");
  scene.city = cityObject->AddComponent<game::LevelMap>();
  game::QuestInfor quest;
  quest.typeQuest = game::TypeQuest::CollectMoney;
  quest.targetValue = questTarget;
  scene.city->listQuest = {quest, quest};
  scene.city->listQuest[1].typeQuest = game::TypeQuest::CallFiretruck;
  scene.mesh = w.Create("Mesh", cityObject);
  gm.listLevelMap = {cityObject};
  engine::Object* templates = w.Create("Templates");
  templates->SetActive(false);
  scene.effect = w.Create("EarnEffect", templates);
  gm.effectEarnMoney = scene.effect;
  return scene;
}

TEST_F(CoreTest, AFullTimerPaysOnThatFrameAndDropsTheOvershoot) {
  Launch();
  AddRecord("100", 1, true, true);
  AddRecord("10", 1, true, true);
  Frames(1);  // the first frame only sets up
  RunTimeProfit& exact = gm->listRunProfit[0];
  RunTimeProfit& over = gm->listRunProfit[1];
  exact.running = 0;
  over.running = 0.75f;
  const std::string before = gm->totalMoney;
  Frames(2, 0.5f);
  // exact: 0.5 + 0.5 reaches 1 on the second frame and pays; over: 1.25 on the first frame
  // pays once and starts again from 0, not from the 0.25 beyond the cycle.
  EXPECT_EQ(gm->totalMoney, game::StringMath::CongSoNguyen(before, "110"));
  EXPECT_FLOAT_EQ(exact.running, 0);
  EXPECT_FLOAT_EQ(over.running, 0.5f);
  EXPECT_EQ(store().GetString("TotalMoney", ""), gm->totalMoney);
  EXPECT_FALSE(store().IsDirty("TotalMoney"));
}

TEST_F(CoreTest, AHandCollectedTimerStopsFullAndEarnsNothing) {
  Launch();
  AddRecord("100", 2, false, true);
  Frames(1);
  Seconds(5, 0.5f);
  EXPECT_EQ(gm->totalMoney, "10000");
  EXPECT_FALSE(gm->listRunProfit[0].isRun);
  EXPECT_FLOAT_EQ(gm->GetPercentRunProfit(0), 1);
  EXPECT_EQ(CountSound(gm->clipGetCash), 0);
}

// The tap speed-up quickens the timers by what it adds at 60 frames a second (with the
// default 5: 0.08 s more a frame, 4.8 s more a second), whatever the frame rate.
TEST_F(CoreTest, SpeedUpQuickensTimersAlikeAtEveryFrameRate) {
  for (int rate : {30, 60, 120, 144}) {
    SCOPED_TRACE(rate);
    Launch();
    AddRecord("1", 100, true, true);
    Frames(1);
    gm->listRunProfit[0].running = 0;
    gm->speedUpUse = gm->speedUp;
    Frames(rate, 1.0f / static_cast<float>(rate));
    EXPECT_NEAR(gm->listRunProfit[0].running, 1 + 60 * 0.08f, 1e-3);
  }
}

// Double income doubles the wallet's share only; the quest counts the plain profit. A city
// that is shown pays with a sound and an effect; its mesh hidden, it pays silently.
TEST_F(CoreTest, AutomaticPayoutsDoubleIncomeQuestProgressAndTheEarnEffect) {
  CityScene scene;
  extraScene = [&](engine::World& w, GameManager& g) { scene = AddCity(w, g, 1000); };
  Launch();
  AddRecord("100", 1, true, true, scene.mesh);
  Frames(1);
  gm->listRunProfit[0].running = 0;
  Rewards::Of(*gm).RewardXIncome();
  Frames(1, 1.0f);
  EXPECT_EQ(gm->totalMoney, "10200");
  EXPECT_EQ(scene.city->listQuest[0].currentValue, 100);
  EXPECT_EQ(scene.city->listQuest[1].currentValue, 0);  // another kind of quest
  EXPECT_EQ(store().GetString("QuestStreet00Current", ""), "100");
  EXPECT_TRUE(store().IsDirty("QuestStreet00Current"));  // quest keys wait for the next flush
  EXPECT_EQ(CountSound(gm->clipGetCash), 1);
  EXPECT_EQ(TopLevelCopiesIn(*world, "EarnEffect"), 1);
  gm->listRunProfit[0].isRun = false;  // no further payout meanwhile
  Frames(4, 0.25f);  // the copy is gone a second later
  EXPECT_EQ(TopLevelCopiesIn(*world, "EarnEffect"), 0);

  scene.mesh->SetActive(false);
  gm->listRunProfit[0].isRun = true;
  const int sounds = CountSound(gm->clipGetCash);
  gm->isXIncome = false;
  const std::string before = gm->totalMoney;
  Frames(1, 1.0f);
  EXPECT_EQ(gm->totalMoney, game::StringMath::CongSoNguyen(before, "100"));
  EXPECT_EQ(CountSound(gm->clipGetCash), sounds);
}

TEST_F(CoreTest, MoneyQuestProgressStopsAtItsTargetAndSaturatesAtTheLargestCount) {
  CityScene scene;
  extraScene = [&](engine::World& w, GameManager& g) {
    scene = AddCity(w, g, std::numeric_limits<int64_t>::max());
  };
  Launch();
  AddRecord("99999999999999999999", 1, true, true);  // beyond a signed 64-bit count
  Frames(1);
  Frames(3, 1.0f);
  EXPECT_EQ(scene.city->listQuest[0].currentValue, std::numeric_limits<int64_t>::max());
  EXPECT_EQ(gm->totalMoney, "300000000000000009997");

  // A quest already at its target or claimed gets nothing more.
  scene.city->listQuest[0] = {};
  scene.city->listQuest[0].typeQuest = game::TypeQuest::CollectMoney;
  scene.city->listQuest[0].targetValue = 5;
  scene.city->listQuest[0].currentValue = 5;
  Frames(1, 1.0f);
  EXPECT_EQ(scene.city->listQuest[0].currentValue, 5);
}

TEST_F(CoreTest, IncomePerMinuteAndTotalIncome) {
  Launch();
  EXPECT_EQ(gm->GetTotalIncome(), "0");
  AddRecord("100", 3, true, true);
  AddRecord("5000", 2, false, true);   // collected by hand: not in the estimate
  AddRecord("700", 4, true, false);    // not running: neither
  Frames(1);
  EXPECT_EQ(gm->GetTotalIncome(), "5100");
  Frames(2);
  EXPECT_EQ(ui.textIncomeMoney->text, "");  // one record per frame: not done yet
  Frames(1);
  EXPECT_EQ(ui.textIncomeMoney->text, "$1.9K/min");  // 100 / 3 = 33 a second, 1980 a minute
  EXPECT_EQ(gm->moneyIncomePerMin, "1980");

  // Every 15 s the estimate starts again from the first record.
  gm->listRunProfit[0].profit = "600";
  Seconds(16, 0.25f);
  EXPECT_EQ(ui.textIncomeMoney->text, "$12.0K/min");
}

TEST(RoundNumber, TwoSignificantDigitsHalvesToEven) {
  const std::pair<int, int> cases[] = {{12345, 12000}, {987, 990}, {99, 99}, {125, 120}, {135, 140},
                                       {5, 5},         {0, 0},     {-125, -100}};
  for (auto [in, out] : cases) EXPECT_EQ(GameManager::RoundNumber(in), out) << in;
}

TEST(ConvertTimeToShow, SingularForOneEachWordEndingWithASpace) {
  const std::pair<int, const char*> cases[] = {
      {0, ""}, {1, "1 second "}, {59, "59 seconds "}, {60, "1 minute "}, {65, "1 minute 5 seconds "},
      {125, "2 minutes 5 seconds "}, {3600, "1 hour "}, {3661, "1 hour 1 minute 1 second "}, {7320, "2 hours 2 minutes "}};
  for (auto [in, out] : cases) EXPECT_EQ(game::Rewards::ConvertTimeToShow(in), out) << in;
}

// Offline earnings: the automatic buildings' whole money per second times the seconds away,
// at most an hour, offered 5 s after the first frame.
TEST_F(CoreTest, AwayTenSecondsOffersTheAutomaticIncome) {
  Launch();
  Frames(1);
  Quit();
  now += 10;
  Launch();
  AddRecord("100", 3, true, true);
  AddRecord("700", 7, true, false);    // automatic but stopped (burnt): still counts, 100/s
  AddRecord("5000", 1, false, true);   // collected by hand: earns nothing while away
  Frames(1);
  EXPECT_EQ(gm->timeLeaved, 10);
  EXPECT_EQ(gm->moneyComeBack, "1330");
  EXPECT_EQ(store().GetString("OldTime", ""), std::to_string(now));
  Seconds(4.5f, 0.5f);
  EXPECT_FALSE(ui.boxComeBack->activeSelf());
  Seconds(1, 0.5f);
  ASSERT_TRUE(ui.boxComeBack->activeSelf());
  EXPECT_EQ(ui.textMoneyComeBack->text, "$1.3K");
  EXPECT_EQ(ui.textTimeLeaved->text,
            "While you were away for 10 seconds <color=green>(MAX 1 hour)</color>, you earned");
  EXPECT_EQ(ui.textX2ComeBack->text, "100");
  EXPECT_EQ(CountSound(gm->clipButtonTap), 1);

  const std::string before = gm->totalMoney;
  Rewards::Of(*gm).ButCloseBoxComeBack();
  EXPECT_EQ(gm->totalMoney, game::StringMath::CongSoNguyen(before, "1330"));
  EXPECT_FALSE(ui.boxComeBack->activeSelf());
  EXPECT_FALSE(store().IsDirty("TotalMoney"));
}

TEST_F(CoreTest, OneBuildingAwayTenSecondsShowsThreeHundredThirty) {
  store().SetString("OldTime", std::to_string(now - 10));
  Launch();
  AddRecord("100", 3, true, true);
  Seconds(6, 0.5f);
  EXPECT_EQ(ui.textMoneyComeBack->text, "$330");
}

TEST_F(CoreTest, AwayTwoHoursCountsOneHour) {
  store().SetString("OldTime", std::to_string(now - 2 * 3600));
  Launch();
  AddRecord("1", 1, true, true);
  Seconds(6, 0.5f);
  EXPECT_EQ(gm->timeLeaved, 3600);
  EXPECT_EQ(gm->moneyComeBack, "3600");
  EXPECT_EQ(ui.textTimeLeaved->text,
            "While you were away for 1 hour <color=green>(MAX 1 hour)</color>, you earned");
}

// The device clock was set back: no time away, the stored time is replaced, and the rest of
// the first frame runs.
TEST_F(CoreTest, AStoredTimeInTheFutureCountsNothingAndIsReplaced) {
  for (int64_t stored : {kStartClock + 500, std::numeric_limits<int64_t>::max()}) {
    memory.DeleteAll();
    store().SetString("OldTime", std::to_string(stored));
    const int64_t launchedAt = now;
    Launch();
    AddRecord("100", 1, true, true);
    Seconds(6, 0.5f);
    EXPECT_EQ(gm->timeLeaved, 0);
    EXPECT_FALSE(ui.boxComeBack->activeSelf());
    EXPECT_EQ(store().GetString("OldTime", ""), std::to_string(launchedAt));
    EXPECT_EQ(gm->tutorialStep, 1);
    EXPECT_EQ(ui.textIncomeMoney->text, "$6.0K/min");
  }
  // A time so long ago that the difference would overflow counts as the hour.
  memory.DeleteAll();
  store().SetString("OldTime", std::to_string(std::numeric_limits<int64_t>::min()));
  Launch();
  AddRecord("1", 1, true, true);
  Frames(1);
  EXPECT_EQ(gm->timeLeaved, 3600);
}

// Doubling with diamonds and by advertisement, in either order, pays four times the base and
// the second doubling closes the panel.
TEST_F(CoreTest, DoublingTwicePaysFourTimesAndClosesThePanel) {
  for (bool diamondFirst : {true, false}) {
    SCOPED_TRACE(diamondFirst ? "diamonds first" : "advertisement first");
    memory.DeleteAll();
    store().SetString("OldTime", std::to_string(now - 100));
    store().SetString("TotalDiamond", "150");
    Launch();
    AddRecord("10", 1, true, true);
    Seconds(6, 0.5f);
    ASSERT_TRUE(ui.boxComeBack->activeSelf());
    ASSERT_EQ(gm->moneyComeBack, "1000");
    const std::string before = gm->totalMoney;
    auto diamond = [&] {
      Rewards::Of(*gm).ButX2DiamondComeBack();
      EXPECT_FALSE(ui.butX2Diamond->object()->activeSelf());
    };
    auto advert = [&] {
      Rewards::Of(*gm).ButX2WatchAdComeBack();
      EXPECT_EQ(gm->typeReward, 5);
      EXPECT_TRUE(ui.boxConfirmWatchAd->activeSelf());
      Rewards::Of(*gm).RewardX2ComeBack();
      EXPECT_FALSE(ui.butX2WatchAd->object()->activeSelf());
    };
    if (diamondFirst) diamond(); else advert();
    EXPECT_EQ(gm->moneyComeBack, "2000");
    EXPECT_EQ(ui.textMoneyComeBack->text, "$2.0K");
    EXPECT_TRUE(ui.boxComeBack->activeSelf());
    EXPECT_EQ(gm->totalMoney, before);
    if (diamondFirst) advert(); else diamond();
    EXPECT_FALSE(ui.boxComeBack->activeSelf());
    EXPECT_EQ(gm->totalMoney, game::StringMath::CongSoNguyen(before, "4000"));
    EXPECT_EQ(gm->totalDiamond, "50");
    EXPECT_EQ(store().GetString("TotalDiamond", ""), "50");
    EXPECT_EQ(CountSound(gm->clipXIncome), 2);
    // An advertisement reward arriving late pays nothing more.
    Rewards::Of(*gm).RewardX2ComeBack();
    EXPECT_EQ(gm->totalMoney, game::StringMath::CongSoNguyen(before, "4000"));
  }
}

TEST_F(CoreTest, DiamondDoublingNeedsTheFullPrice) {
  store().SetString("OldTime", std::to_string(now - 100));
  store().SetString("TotalDiamond", "99");
  Launch();
  AddRecord("10", 1, true, true);
  Seconds(6, 0.5f);
  Rewards::Of(*gm).ButX2DiamondComeBack();
  EXPECT_EQ(gm->moneyComeBack, "1000");
  EXPECT_EQ(gm->totalDiamond, "99");
  EXPECT_TRUE(ui.butX2Diamond->object()->activeSelf());
  gm->totalDiamond = "100";  // an exact balance is enough
  Rewards::Of(*gm).ButX2DiamondComeBack();
  EXPECT_EQ(gm->moneyComeBack, "2000");
  EXPECT_EQ(gm->totalDiamond, "0");
}

TEST_F(CoreTest, TimedDoubleIncomeDrainsItsRingAndEnds) {
  Launch();
  Frames(1);
  Rewards::Of(*gm).ButXIncome();
  EXPECT_EQ(gm->typeReward, 4);
  EXPECT_TRUE(ui.boxConfirmWatchAd->activeSelf());
  ui.boxConfirmWatchAd->SetActive(false);
  Rewards::Of(*gm).RewardXIncome();
  EXPECT_TRUE(gm->isXIncome);
  EXPECT_TRUE(ui.cooldownXIncome->object()->activeSelf());
  EXPECT_FALSE(ui.iconAdsXIncome->activeSelf());
  EXPECT_TRUE(ui.textXIncome->activeSelf()) << "\"x2\" stays on the disc while it runs";
  EXPECT_FLOAT_EQ(ui.cooldownXIncome->fillAmount, 1);

  gm->typeReward = 0;
  Rewards::Of(*gm).ButXIncome();  // nothing while it runs
  EXPECT_EQ(gm->typeReward, 0);
  EXPECT_FALSE(ui.boxConfirmWatchAd->activeSelf());

  Frames(30, 0.25f);  // 7.5 of 30 s
  EXPECT_NEAR(ui.cooldownXIncome->fillAmount, 0.75f, 1e-4);
  Frames(60, 0.25f);  // 22.5 s
  EXPECT_NEAR(ui.cooldownXIncome->fillAmount, 0.25f, 1e-4);
  EXPECT_TRUE(gm->isXIncome);
  Frames(30, 0.25f);
  EXPECT_FALSE(gm->isXIncome);
  EXPECT_FLOAT_EQ(ui.cooldownXIncome->fillAmount, 0);
  EXPECT_FALSE(ui.cooldownXIncome->object()->activeSelf());
  EXPECT_TRUE(ui.iconAdsXIncome->activeSelf());
  EXPECT_TRUE(ui.textXIncome->activeSelf());
}

}  // namespace
