// The spin wheel: the spin to a drawn stop, what each prize pays, the tap flow, the pointer,
// the light ring, and the wheel button with and without a spin in hand.
#include <cmath>

#include "engine/audio.h"
#include "engine/input.h"
#include "game/cities/level_map.h"
#include "game/core/scene_helpers.h"
#include "game/rewards/rewards.h"
#include "game/rewards/spin_wheel.h"
#include "support/town_builder.h"

namespace ads_test {
namespace {

using namespace testtown;

using game::BoxSpinWheel;
using game::Rewards;

// Adds a wheel with eight segments, its pointer and a ring of four lamps to the ad scene. The
// pointers below are null until Start has launched the world and run the scene function.
class WheelTest : public AdsTest {
 public:
  BoxSpinWheel* wheel = nullptr;
  game::ArrowSpinCollider* pointer = nullptr;
  game::BlinkLightWheel* ring = nullptr;
  engine::AudioSource* tick = nullptr;
  // Stop k shows segment stops[k]: deliberately not the identity, so a mix-up shows.
  std::vector<int> stops = {3, 0, 1, 2, 7, 4, 5, 6};

  WheelTest() {
    // The base scene function is copied before the member is overwritten. Calling the member from
    // inside the new function would make it call itself without end.
    auto ads = extraScene;
    extraScene = [this, ads](engine::World& w, game::GameManager& gm) {
      ads(w, gm);
      // One locked and one unlocked manager, so a manager prize can be tested both as an unlock
      // and as added levels.
      gm.listManager = {Manager(0, false), Manager(1, true)};
      gm.listManager[1].level = 3;
      engine::Object* panel = w.Create("BoxSpinWheel");
      wheel = panel->AddComponent<BoxSpinWheel>();
      gm.boxSpinWheel = panel;
      wheel->textStatus = w.Create("Status", panel)->AddComponent<engine::Text>();
      wheel->imgResult = w.Create("ImgResult", panel)->AddComponent<engine::Image>();
      wheel->containResult = w.Create("ContainResult", panel);
      wheel->defaultSprite = "Default";
      wheel->borderWheel = w.Create("Border", panel);
      ring = wheel->borderWheel->AddComponent<game::BlinkLightWheel>();
      ring->containLight = w.Create("Lamps", wheel->borderWheel);
      // Each lamp has its base as child 0 and its light as child 1; the ring collects the four
      // lights in lightOn.
      for (int i = 0; i < 4; ++i) {
        engine::Object* lamp = w.Create("Lamp", ring->containLight);
        w.Create("Base", lamp);
        w.Create("Light", lamp);
      }
      wheel->contentWheel = w.Create("Content", wheel->borderWheel);
      // The order of the children matters: SegmentImage reads child 1 and SegmentText reads child
      // 2.
      for (int i = 0; i < 8; ++i) {
        engine::Object* segment = w.Create("Seg" + std::to_string(i), wheel->contentWheel);
        w.Create("Slice", segment);
        w.Create("Image", segment)->AddComponent<engine::Image>();
        w.Create("Text", segment)->AddComponent<engine::Text>();
        wheel->listPrize.push_back(segment);
      }
      wheel->prize = stops;
      // With a single curve, every spin eases the same way whatever is drawn.
      wheel->animationCurves = {engine::AnimationCurve::EaseInOut(0, 0, 1, 1)};
      for (auto* pack : {&wheel->goldPackA, &wheel->goldPackB, &wheel->goldPackC, &wheel->goldPackD})
        *pack = "Gold" + std::string(1, static_cast<char>('A' + (pack - &wheel->goldPackA)));
      engine::Object* arrow = w.Create("Pointer", panel);
      pointer = arrow->AddComponent<game::ArrowSpinCollider>();
      tick = arrow->AddComponent<engine::AudioSource>();
      tick->clip = "Tick";
      pointer->audioPlay = tick;
      pointer->textResult = w.Create("TextResult", wheel->containResult)->AddComponent<engine::Text>();
      pointer->imgResult = w.Create("ImgResult", wheel->containResult)->AddComponent<engine::Image>();
      // Hidden only after everything is wired up, so that opening it through the wheel button is a
      // real change of state.
      panel->SetActive(false);
    };
  }

  // Leaves the level at its default, which the tests expect to be 1 for manager 0.
  static game::ManagerCharacter Manager(int id, bool unlocked) {
    game::ManagerCharacter m;
    m.idManager = id;
    m.iconHeadNoBG = "Head" + std::to_string(id);
    m.unlocked = unlocked;
    return m;
  }
  engine::Text* SegmentText(int segment) { return wheel->listPrize[segment]->Child(2)->GetComponent<engine::Text>(); }
  engine::Image* SegmentImage(int segment) { return wheel->listPrize[segment]->Child(1)->GetComponent<engine::Image>(); }
  // Needs at least one spin: with none, the button shows the ad offer instead of the wheel. The
  // count is set after Start, so it does not come from the store.
  void Open(int spins) {
    gm->totalWheel = spins;
    Rewards::Of(*gm).ButSpinWheel();
    Frames(1);
  }
  // Taps, then runs 1/60 s frames until the prize is paid; returns the frames the spin took.
  int SpinToTheEnd() {
    // If a spin is already running this tap is ignored, and the method simply waits for that spin
    // to end.
    wheel->TapScene();
    int frames = 0;
    // The limit is about 33 seconds of frames against a spin of 9, so a wheel that never pays ends
    // the loop instead of hanging the test.
    while (!wheel->openDone && frames < 2000) {
      Frames(1);
      ++frames;
    }
    return frames;
  }
  // Quests are appended in call order, and the tests read them back by that position. An idSpecial
  // of -1 accepts any subject.
  void AddQuest(game::TypeQuest type, int idSpecial, int64_t target, int64_t current = 0) {
    game::QuestInfor quest;
    quest.typeQuest = type;
    quest.idSpecial = idSpecial;
    quest.targetValue = target;
    quest.currentValue = current;
    city->listQuest.push_back(quest);
  }
};

// The second step makes negative angles positive: -45 stays -45 after the inner fmod, then becomes
// 315.
float Mod360(float a) { return std::fmod(std::fmod(a, 360.0f) + 360.0f, 360.0f); }

TEST_F(WheelTest, ASpinLastsNineSecondsAndStopsAtTheDrawnStopThenPaysItsSegment) {
  Start();
  Open(2);
  ASSERT_TRUE(gm->boxSpinWheel->activeSelf());
  // A full turn of 360 degrees over eight segments.
  EXPECT_EQ(wheel->anglePerItem, 45);
  for (int spin = 0; spin < 2; ++spin) {
    SCOPED_TRACE(spin);
    wheel->TapScene();
    EXPECT_TRUE(wheel->spinning);
    EXPECT_EQ(wheel->randomTime, 3);
    // Read after the tap, because the tap draws the stop. With the table above, stop 0 pays
    // segment 3 and stop 4 pays segment 7.
    const int stop = wheel->itemNumber;
    const int segment = stops[stop];
    const int spinsBefore = gm->totalWheel;
    // Stops at frame 538 of 540, just before the end; the three frames that follow carry the spin
    // over it.
    Frames(60 * 9 - 2);
    EXPECT_TRUE(wheel->spinning);
    EXPECT_EQ(gm->totalWheel, spinsBefore);  // taken when the wheel stops, not when it starts
    Frames(3);
    EXPECT_FALSE(wheel->spinning);
    EXPECT_EQ(gm->totalWheel, spinsBefore - 1);
    EXPECT_EQ(store().GetInt("TotalWheel", -1), spinsBefore - 1);
    // The wheel rests at 45 degrees per stop, so stop 2 means 90 degrees, whatever number of full
    // turns came before.
    EXPECT_NEAR(Mod360(wheel->WheelAngle() - 45.0f * stop), 0, 0.01f);
    EXPECT_TRUE(wheel->openDone);
    EXPECT_EQ(wheel->codeResult, segment);
    EXPECT_EQ(wheel->textStatus->text, "Tap to continue!");
    // The pointer shows the segment it stands on, which is the one paid.
    EXPECT_EQ(pointer->segmentUnder, segment);
    EXPECT_EQ(pointer->textResult->text, SegmentText(segment)->text);
    // The first pass leaves one spin, so this tap deals a new wheel. The second leaves none, so
    // the same tap closes the panel.
    wheel->TapScene();  // with a spin left: new prizes, ready again
  }
  // The second tap after the last spin closed the panel and restored the normal music.
  EXPECT_FALSE(gm->boxSpinWheel->activeSelf());
  EXPECT_EQ(gm->myAudioBackground->clip, gm->clipMusic);
}

TEST_F(WheelTest, WithAnotherSpinTheTapAfterThePrizeDealsAFreshWheel) {
  Start();
  Open(2);
  SpinToTheEnd();
  wheel->TapScene();
  EXPECT_TRUE(gm->boxSpinWheel->activeSelf());
  EXPECT_FALSE(wheel->openDone);
  EXPECT_EQ(wheel->textStatus->text, "Tap to SPIN");
  EXPECT_TRUE(wheel->imgResult->object()->activeSelf());
  EXPECT_EQ(wheel->imgResult->sprite, "Default");
  EXPECT_FALSE(wheel->containResult->activeSelf());
}

TEST_F(WheelTest, TapsCloseAndBackKeyAreIgnoredDuringASpin) {
  Start();
  Open(1);
  EXPECT_EQ(gm->myAudioBackground->clip, gm->clipSpinWheel);
  wheel->TapScene();
  // Remembered so that a tap during the spin can be shown not to draw a new stop.
  const int stop = wheel->itemNumber;
  Frames(30);
  wheel->TapScene();
  wheel->ButCloseBox();
  world->injector().KeyDown(engine::Key::Escape);
  // The key press needs a frame to be handled. It is released afterwards so that the later press
  // counts as a new one.
  Frames(1);
  world->injector().KeyUp(engine::Key::Escape);
  EXPECT_TRUE(gm->boxSpinWheel->activeSelf());
  EXPECT_EQ(wheel->itemNumber, stop);
  Frames(60 * 9);
  EXPECT_TRUE(wheel->openDone);
  // Once the prize is paid the same key closes the panel, so the earlier refusal was due to the
  // spin alone.
  world->injector().KeyDown(engine::Key::Escape);
  Frames(1);
  EXPECT_FALSE(gm->boxSpinWheel->activeSelf());
}

TEST_F(WheelTest, WithMusicOffTheWheelLeavesTheBackgroundAlone) {
  Start();
  gm->ButMusicChange();  // music off: the background stops
  ASSERT_EQ(gm->volumeMusic, 0);
  // Taken before opening, because with music on the wheel would put its own clip in place.
  const std::string clip = gm->myAudioBackground->clip;
  Open(1);
  wheel->ButCloseBox();
  EXPECT_FALSE(gm->boxSpinWheel->activeSelf());
  EXPECT_EQ(gm->myAudioBackground->clip, clip);
  EXPECT_FALSE(gm->myAudioBackground->isPlaying());
}

TEST_F(WheelTest, AReadyWheelWithNoSpinInTheWalletDoesNotTurn) {
  Start();
  Open(1);
  // The wheel was opened with a spin and only then is the wallet emptied, so it is the tap that
  // must check the count.
  gm->totalWheel = 0;
  wheel->TapScene();
  EXPECT_FALSE(wheel->spinning);
  // Longer than a whole spin, so a late payment would show up as a count of -1.
  Frames(60 * 10);
  EXPECT_EQ(gm->totalWheel, 0);
}

TEST_F(WheelTest, EachPrizeKindPaysAndCountsItsQuests) {
  Start();
  Open(1);
  AddQuest(game::TypeQuest::UpgradeManager, 1, 5, 5);   // counted even at its target
  AddQuest(game::TypeQuest::UpgradeManager, -1, 5);     // any manager
  AddQuest(game::TypeQuest::UpgradeManager, 0, 5);      // another manager: not counted
  AddQuest(game::TypeQuest::CollectMoney, -1, 2'000'000'000);
  AddQuest(game::TypeQuest::CollectMoney, -1, 10, 10);  // done: not counted
  AddQuest(game::TypeQuest::CollectGold, -1, 1000);
  AddQuest(game::TypeQuest::CollectDiamond, -1, 1000);
  // Replaces the dealt prizes with five known ones. Type 0 is a manager, named by indexPrize, type
  // 1 money, 2 gold and 3 diamonds; valuePrize holds the amount or the levels.
  wheel->typePrize = {0, 0, 1, 2, 3};
  wheel->indexPrize = {0, 1, 0, 0, 0};
  wheel->valuePrize = {"3", "4", "1500000000", "70", "25"};

  // The value of 3 is not applied: a locked manager is unlocked and stays at level 1, and no
  // upgrade quest moves.
  wheel->SetRewardSpinWheel(0);  // locked manager 0: unlocked only
  EXPECT_TRUE(gm->listManager[0].unlocked);
  EXPECT_EQ(gm->listManager[0].level, 1);
  EXPECT_EQ(store().GetInt("ManagerUnlock0", 0), 1);
  EXPECT_EQ(city->listQuest[2].currentValue, 0);

  wheel->SetRewardSpinWheel(1);  // unlocked manager 1: +4 levels
  // The manager started at level 3, and the prize adds 4.
  EXPECT_EQ(gm->listManager[1].level, 7);
  EXPECT_EQ(store().GetInt("ManagerLevel1", 0), 7);
  // The prize counts as one upgrade however many levels it gives, so 5 becomes 6 rather than 9.
  EXPECT_EQ(city->listQuest[0].currentValue, 6);
  EXPECT_EQ(city->listQuest[1].currentValue, 1);
  EXPECT_EQ(city->listQuest[2].currentValue, 0);

  wheel->SetRewardSpinWheel(2);
  // The 1500000000 won is added to the 10000 the game starts with.
  EXPECT_EQ(gm->totalMoney, "1500010000");
  // The wallet receives the full prize, but the quest's progress stops at 900000000.
  EXPECT_EQ(city->listQuest[3].currentValue, 900000000);  // capped
  EXPECT_EQ(city->listQuest[4].currentValue, 10);

  wheel->SetRewardSpinWheel(3);
  wheel->SetRewardSpinWheel(4);
  EXPECT_EQ(gm->totalGold, "70");
  EXPECT_EQ(gm->totalDiamond, "25");
  EXPECT_EQ(city->listQuest[5].currentValue, 70);
  EXPECT_EQ(city->listQuest[6].currentValue, 25);

  // Only indices 0 to 4 have a prize, so 9 lies past the end of all three lists.
  wheel->SetRewardSpinWheel(9);  // a stop table naming a segment with no prize pays nothing
  EXPECT_EQ(gm->totalGold, "70");
}

// A manager near or at the largest level won on the wheel: its levels stop at the largest int
// (they used to wrap to a negative level, saved and then reset on the next launch). Every
// segment is dealt the same prize so the drawn stop does not matter; the spin is the real one.
TEST_F(WheelTest, LevelsWonOnTheWheelStopAtTheLargestLevel) {
  // Adding 4 to the first value would pass the largest int by 2; the second has no room for even
  // one level.
  for (const int level : {INT32_MAX - 2, INT32_MAX}) {
    SCOPED_TRACE(level);
    Start();
    gm->listManager[1].level = level;
    Open(2);
    // Done after opening, because opening deals random prizes that would overwrite these.
    for (size_t i = 0; i < wheel->typePrize.size(); ++i) {
      wheel->typePrize[i] = 0;
      wheel->indexPrize[i] = 1;
      wheel->valuePrize[i] = "4";
    }
    const std::string money = gm->totalMoney, gold = gm->totalGold, diamonds = gm->totalDiamond;
    SpinToTheEnd();
    ASSERT_TRUE(wheel->openDone);
    EXPECT_EQ(gm->listManager[1].level, INT32_MAX);
    EXPECT_EQ(store().GetInt("ManagerLevel1", 0), INT32_MAX);
    // One spin paid, nothing else charged, the other manager untouched.
    EXPECT_EQ(gm->totalWheel, 1);
    EXPECT_EQ(gm->totalMoney, money);
    EXPECT_EQ(gm->totalGold, gold);
    EXPECT_EQ(gm->totalDiamond, diamonds);
    EXPECT_FALSE(gm->listManager[0].unlocked);
    EXPECT_EQ(gm->listManager[0].level, 1);
  }
}

TEST_F(WheelTest, DealtPrizesStayInTheirRanges) {
  Start();
  gm->levelFireman = 1;
  // The running profit of 7 is the base of the money prizes: the accepted values 70, 140, 350 and
  // 700 are 10, 20, 50 and 100 times it.
  gm->listRunProfit.emplace_back(0.0f, 10.0f, true, true, std::string("7"), nullptr, nullptr);
  Open(1);
  std::set<int> kinds;
  // Forty deals of eight segments give 320 draws, enough for all four kinds to turn up in the
  // final check.
  for (int round = 0; round < 40; ++round) {
    wheel->CallStart();
    ASSERT_EQ(wheel->typePrize.size(), 8u);
    for (int i = 0; i < 8; ++i) {
      const std::string& value = wheel->valuePrize[i];
      const std::string& text = SegmentText(i)->text;
      kinds.insert(wheel->typePrize[i]);
      switch (wheel->typePrize[i]) {
        case 0: {
          const int n = std::stoi(value);
          EXPECT_TRUE(n >= 1 && n <= 4) << n;
          const bool unlocked = gm->listManager[wheel->indexPrize[i]].unlocked;
          // A locked manager shows NEW in place of its level count, matching a prize that only
          // unlocks. One level takes the singular.
          EXPECT_EQ(text, unlocked ? "+" + value + (value == "1" ? " level" : " levels") : "NEW");
          EXPECT_EQ(SegmentImage(i)->sprite, "Head" + std::to_string(wheel->indexPrize[i]));
          break;
        }
        case 1:
          EXPECT_TRUE(value == "70" || value == "140" || value == "350" || value == "700") << value;
          EXPECT_EQ(text, game::ShortAmount(value, true));
          break;
        case 2: {
          const int v = std::stoi(value);
          EXPECT_TRUE(v >= 50 && v < 100) << v;
          // The limit is strict: 76 shows the larger pack, while 75 still shows GoldC.
          EXPECT_EQ(SegmentImage(i)->sprite, v > 75 ? "GoldD" : "GoldC");
          break;
        }
        case 3: {
          const int v = std::stoi(value);
          EXPECT_TRUE(v >= 10 && v < 40) << v;
          break;
        }
      }
    }
  }
  EXPECT_EQ(kinds.size(), 4u);
}

TEST_F(WheelTest, ThePointerTicksAsSegmentsPassOnlyWithSoundOn) {
  Start();
  Open(1);
  wheel->TapScene();
  Frames(60);
  EXPECT_TRUE(tick->isPlaying());
  // The wheel is still turning, so the tap inside does nothing and the call waits for the prize.
  SpinToTheEnd();
  // Silences the last tick, so that any playing seen later must come from the muted spin.
  tick->Stop();
  gm->volumeSound = 0;
  gm->totalWheel = 1;
  wheel->TapScene();  // openDone with a spin: a new wheel
  wheel->TapScene();
  Frames(120);
  EXPECT_FALSE(tick->isPlaying());
}

TEST_F(WheelTest, TheLightRingRunsItsWholeCycleAndStartsAgain) {
  Start();
  Open(1);
  ASSERT_EQ(ring->lightOn.size(), 4u);
  // Writes the ring as text, one digit per lamp in order, with 1 for a lit lamp.
  auto lit = [&] {
    std::string s;
    for (engine::Object* light : ring->lightOn) s += light->activeSelf() ? '1' : '0';
    return s;
  };
  EXPECT_EQ(lit(), "0000");
  std::vector<std::string> seen;
  // With four lamps this is 54 steps, after which the three counters checked below are back at 0.
  const int cycle = 2 * 4 + 46;
  for (int step = 0; step < cycle; ++step) {
    ring->BlinkStepLight();
    seen.push_back(lit());
  }
  // An entry holds the state after one more step than its index, so seen[3] is the ring after four
  // steps, with every lamp lit.
  EXPECT_EQ(seen[3], "1111");
  EXPECT_EQ(seen[8], "0000");
  EXPECT_EQ(seen[10], "1010");
  EXPECT_EQ(seen[12], "0101");
  EXPECT_EQ(ring->codeType, 0);
  EXPECT_EQ(ring->runBlink, 0);
  EXPECT_EQ(ring->timeEvenOdd, 0);
  ring->BlinkStepLight();
  // The cycle ended on 0101, and the first step of the new one adds lamp 0 without clearing the
  // rest.
  EXPECT_EQ(lit(), "1101");  // lighting in turn again, over the last odd pattern
  // Steps come by themselves every timeBlink seconds once the ring starts.
  ring->CallStart();
  EXPECT_EQ(lit(), "0000");
  // A single frame of 0.1 seconds is enough for one timed step, so each such frame lights one more
  // lamp.
  Frames(1, 0.1f);
  EXPECT_EQ(lit(), "1000");
  Frames(1, 0.1f);
  EXPECT_EQ(lit(), "1100");
}

TEST_F(WheelTest, TheWheelButtonOpensTheWheelOrOffersASpinForAnAd) {
  Start();
  gm->totalWheel = 0;
  Rewards::Of(*gm).ButSpinWheel();
  EXPECT_EQ(gm->typeReward, 3);
  EXPECT_TRUE(gm->boxConfirmWatchAd->activeSelf());
  EXPECT_FALSE(gm->boxSpinWheel->activeSelf());
  // The finished video grants the spin and opens the wheel directly, so the player need not press
  // the button again.
  WatchToTheEnd();
  EXPECT_EQ(gm->totalWheel, 1);
  EXPECT_TRUE(gm->boxSpinWheel->activeSelf());
  EXPECT_EQ(wheel->textStatus->text, "Tap to SPIN");
  EXPECT_EQ(CountSound(gm->clipButtonTap), 2);
}

}  // namespace
}  // namespace ads_test
