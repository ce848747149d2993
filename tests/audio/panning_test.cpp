// The town heard in stereo: a building burning on the right of the screen is louder in the
// right channel of the game's 48 kHz mix, one on the left in the left.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "app/audio/mixer.h"
#include "app/audio/synth.h"
#include "app/session.h"
#include "engine/camera.h"
#include "engine/object.h"
#include "engine/store/memory_store.h"
#include "engine/world.h"
#include "game/buildings/building_manager.h"
#include "game/buildings/title_building.h"
#include "game/core/camera_manager.h"
#include "game/core/city.h"
#include "game/core/game_manager.h"
#include "game/core/save_keys.h"
#include "game/soundscape.h"
#include "store/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const app::audio::ClipSet& Clips() {
  static const app::audio::ClipSet clips = app::audio::LoadClips(FIRETOWN_SOURCE_DIR "/content/sounds.json");
  return clips;
}

// Power of each channel over the mix's last `seconds`.
void ChannelPower(const std::vector<float>& stereo, int rate, double seconds, double& left, double& right) {
  size_t frames = std::min(stereo.size() / 2, static_cast<size_t>(seconds * rate));
  left = right = 0;
  for (size_t i = stereo.size() / 2 - frames; i < stereo.size() / 2; ++i) {
    left += stereo[2 * i] * stereo[2 * i];
    right += stereo[2 * i + 1] * stereo[2 * i + 1];
  }
}

// Sets alight a building of city 0 that the camera sees at `viewportX` (0 left, 1 right) and
// mixes two seconds of the town with the music and the street's murmur off.
std::vector<float> MixOfAFireAt(float viewportX, float& seenAt) {
  const TempDir temp("firetown-panning");
  const fs::path& dir = temp.path();
  app::SessionOptions o;
  o.content = FIRETOWN_SOURCE_DIR "/content";
  o.save = dir / "save.db";
  o.manualClock = true;
  o.clockStart = 1700000000;
  o.openStore = [](const fs::path&) {
    auto store = std::make_unique<engine::MemoryStore>();
    store->SetInt(game::kKeyNumberPlayGame, 1);
    store->SetString(game::kKeyTotalMoney, "1" + std::string(30, '0'));
    store->SetInt(game::kKeyVolumeMusic, 0);
    store->Flush();
    return std::unique_ptr<engine::SavedStore>(std::move(store));
  };
  app::audio::Mixer mixer(Clips(), app::audio::kDefaultSampleRate);
  std::vector<float> out;
  {
    app::Session session(o);
    session.SetAudioOutput(&mixer);
    EXPECT_TRUE(session.Boot());
    engine::World& world = session.world();
    session.Frame(1 / 60.0f);
    // The first building of the city is in the middle of the view: the camera steps aside
    // (as a drag moves it) until the building stands at viewportX.
    const engine::Camera* camera = world.mainCamera();
    game::BuildingManager* pick = game::GameManager::Of(&world)->GetCurrentCity()->levelBuildings.at(0);
    engine::Object* rig = game::GameManager::Of(&world)->myCamera->object();
    auto seen = [&] { return camera->WorldToViewportPoint(pick->object()->position()).x; };
    const float x0 = seen();
    rig->SetPosition(rig->position() + engine::Vec3{1, 0, 0});
    const float perUnit = seen() - x0;
    EXPECT_NE(perUnit, 0);
    rig->SetPosition(rig->position() + engine::Vec3{(viewportX - x0) / perUnit - 1, 0, 0});
    session.Frame(1 / 60.0f);
    seenAt = seen();
    // The street's murmur sits in the middle: without it the fire is all there is to hear.
    game::Soundscape* town = nullptr;
    engine::Object* top = game::GameManager::Of(&world)->object();
    for (int i = 0; i < top->ChildCount(); ++i)
      if (auto* found = top->Child(i)->GetComponent<game::Soundscape>()) town = found;
    EXPECT_NE(town, nullptr);
    if (town != nullptr) town->volumeMurmur = 0;
    pick->myTitle->ButFire();
    for (int f = 0; f < 120; ++f) {
      session.Frame(1 / 60.0f);
      mixer.RenderUntil(world.time().time);
    }
    session.Quit();
    out = mixer.output();
  }
  return out;
}

TEST(StereoMix, AFireOnTheRightIsLouderInTheRightChannel) {
  struct Case {
    float viewportX;
    bool rightLouder;
  } cases[] = {{0.72f, true}, {0.28f, false}};
  for (const Case& c : cases) {
    float seenAt = 0.5f;
    std::vector<float> mix = MixOfAFireAt(c.viewportX, seenAt);
    ASSERT_FALSE(mix.empty());
    double left = 0, right = 0;
    ChannelPower(mix, app::audio::kDefaultSampleRate, 1.0, left, right);
    ASSERT_GT(left + right, 0) << "the fire is heard";
    double db = 10 * std::log10(right / left);
    if (c.rightLouder)
      EXPECT_GT(db, 2.0) << "a fire at " << seenAt << " of the view's width";
    else
      EXPECT_LT(db, -2.0) << "a fire at " << seenAt << " of the view's width";
  }
}

}  // namespace
