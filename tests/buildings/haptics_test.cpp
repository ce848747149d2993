// A phone buzzes on a collect and on a fire put out, only while vibration and the sound
// effects are both on; the vibration switch is kept across a restart.
#include <gtest/gtest.h>

#include "game/core/scene_helpers.h"
#include "support/town_builder.h"

namespace buildings_test {
using namespace testtown;
namespace {

std::vector<int> Pulses(engine::World& world) {
  std::vector<int> ms;
  for (const auto& p : world.haptics().history()) ms.push_back(p.milliseconds);
  return ms;
}

// A building burning with its whole crew at launch: its fire goes out; then its first income
// is collected by a tap.
std::vector<int> FireOutThenCollect(int volumeSound, int vibration) {
  engine::MemoryStore store;
  store.SetInt(kKeyVolumeSound, volumeSound);
  store.SetInt(kKeyVibration, vibration);
  SaveBurningWithWholeCrew(store);
  Town town(ShopStreet(store));
  town.Run(5.2f);
  EXPECT_EQ(town.b(0).buildState, BuildingState::light);
  town.Run(12);
  EXPECT_TRUE(IsShown(town.label(0).butEarn)) << "a cycle's income waits to be collected";
  town.label(0).ButEarn();
  return Pulses(town.world);
}

TEST(Haptics, AFireOutAndACollectBuzzOnlyWithVibrationAndSoundOn) {
  struct Case {
    int sound, vibration;
    std::vector<int> pulses;
  } cases[] = {
      {1, 1, {40, 15}},  // the fire out, then the collect
      {0, 1, {}},        // sound effects off: vibration goes with them
      {1, 0, {}},        // vibration switched off
  };
  for (const Case& c : cases)
    EXPECT_EQ(FireOutThenCollect(c.sound, c.vibration), c.pulses) << "sound " << c.sound << ", vibration " << c.vibration;
}

TEST(Haptics, TheSwitchIsKeptAcrossARestart) {
  engine::MemoryStore store;
  {
    Town town(ShopStreet(store));
    EXPECT_EQ(town.gm->vibrationOn, 1) << "on by default";
    town.gm->ButVibrationChange();
    EXPECT_EQ(store.GetInt(kKeyVibration, -1), 0);
  }
  Town again(ShopStreet(store));
  EXPECT_EQ(again.gm->vibrationOn, 0);
  again.gm->Vibrate(50);
  EXPECT_TRUE(again.world.haptics().history().empty());
}

}  // namespace
}  // namespace buildings_test
