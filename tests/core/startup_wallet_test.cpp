// Start-up, the wallet, the settings switches, the leave time, the time-played report and the
// reset, on a GameManager built in code.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/log.h"
#include "engine/store/sqlite_store.h"
#include "game/bignum/string_math.h"
#include "game/core/save_keys.h"
#include "store/temp_dir.h"
#include "support/town_builder.h"

using namespace testtown;
using engine::LogLevel;
using game::GameManager;

namespace {

TEST_F(CoreTest, EmptyStoreStartsWithTheDefaultsAndStoresTheWalletAtOnce) {
  Launch();
  // Creation alone wrote the wallet and the cleared escrow to disk.
  EXPECT_EQ(store().GetString("TotalMoney", "?"), "10000");
  EXPECT_EQ(store().GetString("MoneyOffset", "?"), "0");
  EXPECT_FALSE(store().IsDirty("TotalMoney"));
  EXPECT_FALSE(store().IsDirty("MoneyOffset"));
  EXPECT_EQ(gm->totalMoney, "10000");
  EXPECT_EQ(gm->totalGold, "0");
  EXPECT_EQ(gm->totalDiamond, "0");
  EXPECT_EQ(gm->totalWheel, 0);
  EXPECT_EQ(ui.textTotalMoney->text, "10.0K");
  EXPECT_EQ(ui.textTotalGold->text, "0");
  EXPECT_EQ(ui.textTotalDiamond->text, "0");
  EXPECT_EQ(ui.textLevelFireman->text, "Level 1");
  EXPECT_FALSE(ui.textTotalWheel->object()->activeSelf());  // no spin: the ad marker instead
  EXPECT_TRUE(ui.signAdsSpin->activeSelf());
  EXPECT_EQ(gm->volumeMusic, 1);
  EXPECT_EQ(gm->volumeSound, 1);
  EXPECT_TRUE(ui.music->isPlaying());
  EXPECT_EQ(ui.imageMusic->sprite, gm->musicOn);
  EXPECT_EQ(ui.imageSound->sprite, gm->soundOn);
  EXPECT_FLOAT_EQ(ui.camera->orthographicSize, gm->minMaxViewCam.x);
  EXPECT_TRUE(ui.butRemoveAd->object()->activeSelf());
  EXPECT_FALSE(store().HasKey("OldTime"));  // only the first frame writes it

  Frames(1);
  EXPECT_EQ(gm->timeLeaved, 0);
  EXPECT_EQ(gm->moneyComeBack, "0");
  EXPECT_EQ(store().GetString("OldTime", ""), std::to_string(kStartClock));
  EXPECT_EQ(gm->tutorialStep, 1);
  EXPECT_TRUE(ui.tutorialBoxes[0]->activeSelf());
  EXPECT_FALSE(ui.listButSide->activeSelf());
  EXPECT_FALSE(ui.listButSetting->activeSelf());
  EXPECT_EQ(EventValues("Tutorial", "Step"), std::vector<std::string>{"01 - Show welcome"});
  // The launch is counted but waits for the next flushed write.
  EXPECT_EQ(store().GetInt("NumberPlayGame", 0), 1);
  EXPECT_TRUE(store().IsDirty("NumberPlayGame"));
  EXPECT_EQ(store().DirtyKeys(), std::vector<std::string>{"NumberPlayGame"});

  Seconds(6);
  EXPECT_FALSE(ui.boxComeBack->activeSelf());  // nothing earned: no come-back panel
  EXPECT_EQ(ui.textIncomeMoney->text, "$0/min");

  // The second launch runs no tutorial and leaves the scene's buttons alone. The freed world
  // took its registration with it, so the new GameManager is the one instance.
  Quit();
  EXPECT_EQ(GameManager::instane, nullptr);
  analytics.Clear();
  Launch();
  Frames(1);
  EXPECT_EQ(gm->tutorialStep, 0);
  EXPECT_TRUE(ui.listButSide->activeSelf());
  EXPECT_FALSE(ui.tutorialBoxes[0]->activeSelf());
  EXPECT_EQ(analytics.Count("Tutorial"), 0);
  EXPECT_EQ(store().GetInt("NumberPlayGame", 0), 2);
}

// Fees paid for trucks whose firemen never arrived come back at the next start.
TEST_F(CoreTest, EscrowIsRefundedAtStart) {
  struct Case {
    const char* offset;  // nullptr: absent
    const char* money;
    const char* expected;
  } cases[] = {
      {"1000", "5000", "6000"},
      {"", "5000", "5000"},  // the field's empty default counts as zero
      {nullptr, "5000", "5000"},
      {"250", nullptr, "10250"},  // on top of the default wallet
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("offset ") + (c.offset ? c.offset : "absent"));
    memory.DeleteAll();
    if (c.offset) memory.SetString("MoneyOffset", c.offset);
    if (c.money) memory.SetString("TotalMoney", c.money);
    memory.Flush();
    Launch();
    EXPECT_EQ(gm->totalMoney, c.expected);
    EXPECT_EQ(gm->moneyOffset, "0");
    memory.SimulateCrash();  // both were flushed together
    EXPECT_EQ(memory.GetString("TotalMoney", "?"), c.expected);
    EXPECT_EQ(memory.GetString("MoneyOffset", "?"), "0");
  }

  // A fee taken for a truck trip that a crash cuts short is not lost.
  memory.DeleteAll();
  Launch();
  gm->totalMoney = game::StringMath::TruSoNguyen(gm->totalMoney, "300");
  gm->moneyOffset = game::StringMath::CongSoNguyen(gm->moneyOffset, "300");
  gm->SaveMoneyOffset();
  gm->UpdateMoney();
  memory.SimulateCrash();
  Launch();
  EXPECT_EQ(gm->totalMoney, "10000");
}

TEST_F(CoreTest, StoredWalletAndFlagsAreLoaded) {
  store().SetString("TotalMoney", "123456789");
  store().SetString("TotalGold", "42");
  store().SetString("TotalDiamond", "7");
  store().SetInt("TotalWheel", 3);
  store().SetInt("UseBoost", 5);  // any non-zero value
  store().SetInt("RemoveAd", 1);
  store().SetInt("LevelFireman", 4);
  store().SetInt("StarFireman", 2);
  store().SetInt("VolumeMusic", 0);
  store().SetInt("VolumeSound", 0);
  store().SetFloat("ValueZoomCamera", 4);
  Launch();
  EXPECT_EQ(ui.textTotalMoney->text, "123.45M");
  EXPECT_EQ(ui.textTotalGold->text, "42");
  EXPECT_EQ(ui.textTotalDiamond->text, "7");
  EXPECT_TRUE(ui.textTotalWheel->object()->activeSelf());
  EXPECT_EQ(ui.textTotalWheel->text, "3");
  EXPECT_FALSE(ui.signAdsSpin->activeSelf());
  EXPECT_TRUE(gm->usingBoost);
  EXPECT_TRUE(gm->usingRemoveAd);
  EXPECT_FALSE(ui.butRemoveAd->object()->activeSelf());
  EXPECT_EQ(gm->levelFireman, 4);
  EXPECT_EQ(gm->starFireman, 2);
  EXPECT_EQ(ui.textLevelFireman->text, "Level 4");
  EXPECT_FALSE(ui.music->isPlaying());
  EXPECT_EQ(ui.imageSound->sprite, gm->soundOff);
  // Zoom: the stored amount over the minimum size; the slider shows its share of the range.
  EXPECT_FLOAT_EQ(ui.camera->orthographicSize, gm->minMaxViewCam.x + 4);
  EXPECT_FLOAT_EQ(ui.sliderZoom->value(), 4 / (gm->minMaxViewCam.y - gm->minMaxViewCam.x));
}

// A stored value of the wrong form starts with the key's default and one warning naming the
// key; the rest of the load goes on.
TEST_F(CoreTest, CorruptStoredValuesFallBackToTheDefaultWithOneWarning) {
  struct Case {
    const char* key;
    std::function<void(engine::SavedStore&)> write;
    std::function<void(CoreTest&)> check;
  } cases[] = {
      {"TotalGold", [](auto& s) { s.SetString("TotalGold", "12a"); },
       [](CoreTest& t) { EXPECT_EQ(t.gm->totalGold, "0"); EXPECT_EQ(t.ui.textTotalGold->text, "0"); }},
      {"TotalGold", [](auto& s) { s.SetString("TotalGold", "007"); },
       [](CoreTest& t) { EXPECT_EQ(t.gm->totalGold, "0"); }},
      {"TotalDiamond", [](auto& s) { s.SetString("TotalDiamond", "-5"); },
       [](CoreTest& t) { EXPECT_EQ(t.gm->totalDiamond, "0"); }},
      {"TotalMoney", [](auto& s) { s.SetString("TotalMoney", ""); },
       [](CoreTest& t) { EXPECT_EQ(t.gm->totalMoney, "10000"); }},
      {"TotalWheel", [](auto& s) { s.SetString("TotalWheel", "3"); },  // stored with another type
       [](CoreTest& t) { EXPECT_EQ(t.gm->totalWheel, 0); }},
      {"VolumeMusic", [](auto& s) { s.SetInt("VolumeMusic", 7); },
       [](CoreTest& t) { EXPECT_EQ(t.gm->volumeMusic, 1); }},
      {"ValueZoomCamera", [](auto& s) { s.SetFloat("ValueZoomCamera", -3); },
       [](CoreTest& t) { EXPECT_FLOAT_EQ(t.ui.camera->orthographicSize, t.gm->minMaxViewCam.x); }},
      {"ValueZoomCamera", [](auto& s) { s.SetFloat("ValueZoomCamera", std::numeric_limits<float>::infinity()); },
       [](CoreTest& t) { EXPECT_FLOAT_EQ(t.gm->valueRun, 0); }},
      {"LevelFireman", [](auto& s) { s.SetInt("LevelFireman", 0); },
       [](CoreTest& t) { EXPECT_EQ(t.gm->levelFireman, 1); }},
      {"IndexBadge", [](auto& s) { s.SetInt("IndexBadge", 9); },  // no such city
       [](CoreTest&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    memory.DeleteAll();
    memory.SetString("TotalMoney", "777");
    c.write(memory);
    engine::LogCapture log;
    Launch();
    c.check(*this);
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_NE(log.lines()[0].text.find(std::string("'") + c.key + "'"), std::string::npos)
        << log.lines()[0].text;
    if (std::string(c.key) != "TotalMoney") {
      EXPECT_EQ(gm->totalMoney, "777");  // the load went on
    }
    Frames(1);
    EXPECT_EQ(gm->tutorialStep, 1);
  }
}

TEST_F(CoreTest, ACorruptOldTimeCountsNoTimeAwayAndIsReplaced) {
  store().SetString("OldTime", "yesterday");
  Launch();
  gm->listRunProfit.emplace_back(0.0f, 1.0f, true, true, "100", nullptr, nullptr);
  engine::LogCapture log;
  Frames(1);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_EQ(gm->timeLeaved, 0);
  EXPECT_EQ(store().GetString("OldTime", ""), std::to_string(kStartClock));
}

TEST_F(CoreTest, WalletUpdatesShowStoreAndFlush) {
  Launch();
  gm->totalMoney = "1500000";
  gm->UpdateMoney();
  gm->totalGold = "25";
  gm->UpdateGold();
  gm->totalDiamond = "1000";
  gm->UpdateDiamond();
  gm->totalWheel = 2;
  gm->UpdateWheel();
  EXPECT_EQ(ui.textTotalMoney->text, "1.50M");
  EXPECT_EQ(ui.textTotalGold->text, "25");
  EXPECT_EQ(ui.textTotalDiamond->text, "1.0K");
  EXPECT_EQ(ui.textTotalWheel->text, "2");
  EXPECT_TRUE(ui.textTotalWheel->object()->activeSelf());
  EXPECT_FALSE(ui.signAdsSpin->activeSelf());
  memory.SimulateCrash();
  EXPECT_EQ(memory.GetString("TotalMoney", ""), "1500000");
  EXPECT_EQ(memory.GetString("TotalGold", ""), "25");
  EXPECT_EQ(memory.GetString("TotalDiamond", ""), "1000");
  EXPECT_EQ(memory.GetInt("TotalWheel", 0), 2);

  for (int wheel : {0, -1}) {
    gm->totalWheel = wheel;
    gm->UpdateWheel();
    EXPECT_FALSE(ui.textTotalWheel->object()->activeSelf());
    EXPECT_TRUE(ui.signAdsSpin->activeSelf());
  }

  gm->usingBoost = true;
  gm->SaveUseBoost();
  gm->ButRemoveAd();
  memory.SimulateCrash();
  EXPECT_EQ(memory.GetInt("UseBoost", 0), 1);
  EXPECT_EQ(memory.GetInt("RemoveAd", 0), 1);
  EXPECT_FALSE(ui.butRemoveAd->object()->activeSelf());
  EXPECT_EQ(CountSound(gm->clipButtonTap), 1);
}

TEST_F(CoreTest, MusicAndSoundSwitches) {
  Launch();
  gm->PlayOneShot(gm->clipGetCash);
  EXPECT_EQ(CountSound(gm->clipGetCash), 1);

  gm->ButSoundChange();
  EXPECT_EQ(ui.imageSound->sprite, gm->soundOff);
  gm->PlayOneShot(gm->clipGetCash);
  EXPECT_EQ(CountSound(gm->clipGetCash), 1);  // silent

  gm->ButMusicChange();
  EXPECT_FALSE(ui.music->isPlaying());
  EXPECT_EQ(ui.imageMusic->sprite, gm->musicOff);
  gm->ButMusicChange();
  EXPECT_TRUE(ui.music->isPlaying());
  EXPECT_EQ(ui.music->clip, gm->clipMusic);

  memory.SimulateCrash();
  EXPECT_EQ(memory.GetInt("VolumeSound", 1), 0);
  EXPECT_EQ(memory.GetInt("VolumeMusic", 0), 1);
  Launch();
  gm->PlayOneShot(gm->clipGetCash);
  EXPECT_EQ(CountSound(gm->clipGetCash), 0);  // still off at the next launch
}

TEST_F(CoreTest, LeaveTimeIsSavedOnPauseResumeAndQuitOnlyAfterTheFirstFrame) {
  store().SetString("OldTime", "1600000000");
  Launch();
  now += 50;
  clock->Set(now);
  world->ApplicationPause(true);
  world->ApplicationPause(false);
  EXPECT_EQ(store().GetString("OldTime", ""), "1600000000");  // before the first frame

  Frames(1);
  EXPECT_EQ(store().GetString("OldTime", ""), std::to_string(now));
  clock->Advance(100);
  world->ApplicationPause(true);
  EXPECT_EQ(store().GetString("OldTime", ""), std::to_string(now + 100));
  EXPECT_FALSE(store().IsDirty("OldTime"));
  clock->Advance(20);
  world->ApplicationPause(false);
  EXPECT_EQ(store().GetString("OldTime", ""), std::to_string(now + 120));
  clock->Advance(5);
  world->ApplicationQuit();
  EXPECT_EQ(store().GetString("OldTime", ""), std::to_string(now + 125));
  EXPECT_FALSE(store().IsDirty("OldTime"));
}

// A report every minute until 60 minutes are counted; after that one per launch.
TEST_F(CoreTest, TimerEventsStopAfterSixtyCountedMinutesExceptOnePerLaunch) {
  Launch();
  Frames(1, 0.5f);
  Seconds(59.5f, 0.5f);
  EXPECT_EQ(analytics.Count("timer"), 0);  // 60 s after the first frame, not before
  Seconds(0.5f, 0.5f);
  EXPECT_EQ(EventValues("timer", "timer"), std::vector<std::string>{"1"});
  EXPECT_EQ(memory.GetInt("TimePlayGame", 0), 1);
  EXPECT_FALSE(memory.IsDirty("TimePlayGame"));

  Seconds(90 * 60, 1);
  std::vector<std::string> expected;
  for (int i = 1; i <= 60; ++i) expected.push_back(std::to_string(i));
  EXPECT_EQ(EventValues("timer", "timer"), expected);

  for (int launch = 0; launch < 2; ++launch) {
    Quit();
    analytics.Clear();
    Launch();
    Seconds(10 * 60, 1);
    EXPECT_EQ(EventValues("timer", "timer"), std::vector<std::string>{std::to_string(61 + launch)});
  }
}

TEST_F(CoreTest, ResetSaveDataEmptiesTheStoreAndQuitsWithoutWritingAgain) {
  Launch();
  Frames(1);
  gm->totalGold = "5";
  gm->UpdateGold();
  gm->ResetSaveData();
  EXPECT_TRUE(world->quitRequested());
  Frames(120);  // the app quits after the frame; nothing more is written meanwhile
  world->ApplicationQuit();
  memory.SimulateCrash();
  EXPECT_TRUE(memory.List().empty());

  Launch();  // the next start uses every default
  Frames(1);
  EXPECT_EQ(gm->totalGold, "0");
  EXPECT_EQ(gm->tutorialStep, 1);
}

// The real store: money is flushed with every change while the launch count waits for the
// next flushed write, so a crash right after the first frame loses only the count.
TEST_F(CoreTest, OnTheSqliteStoreACrashKeepsFlushedMoneyAndLosesTheLaunchCount) {
  TempDir dir;
  const auto file = dir.path() / "save.db";
  {
    auto sqlite = engine::SqliteStore::Open(file);
    UseStore(sqlite.get());
    Launch();
    gm->totalMoney = "20000";
    gm->UpdateMoney();
    Frames(1);
    EXPECT_EQ(store().GetInt("NumberPlayGame", 0), 1);
    CrashWorld();
    UseStore(nullptr);
  }  // closed without a flush: the process died
  auto sqlite = engine::SqliteStore::Open(file);
  EXPECT_EQ(sqlite->GetString("TotalMoney", ""), "20000");
  EXPECT_EQ(sqlite->GetString("OldTime", ""), std::to_string(kStartClock));
  EXPECT_EQ(sqlite->GetInt("NumberPlayGame", 0), 0);
}

}  // namespace
