// The town's sound in the default content, through a headless session: each city's tune and
// the cross-fade between them, the spin wheel's tune left alone, and the music switch.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "app/session.h"
#include "engine/audio.h"
#include "engine/store/memory_store.h"
#include "game/core/game_manager.h"
#include "game/core/save_keys.h"
#include "game/cities/city_flow.h"
#include "store/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Kind = engine::AudioEvent::Kind;

// Keeps copies of the music bus's events in order of arrival. Other sounds are dropped, so an
// empty list means the music did nothing, whatever the town was playing.
struct Recorder : engine::AudioBackend {
  std::vector<engine::AudioEvent> events;
  void OnEvent(const engine::AudioEvent& e) override {
    if (e.bus == engine::AudioBus::music) events.push_back(e);
  }
  // Searches from the newest event back and returns null if none matches. The pointer goes into
  // the vector, so it must be used before the next frame or clear.
  const engine::AudioEvent* Last(Kind kind, const std::string& clip) const {
    for (auto it = events.rbegin(); it != events.rend(); ++it)
      if (it->kind == kind && it->clip == clip) return &*it;
    return nullptr;
  }
};

// Members are destroyed in reverse order, so the recorder and the folder must stay declared above
// the session that uses them.
struct Town {
  TempDir temp{"firetown-soundscape"};
  fs::path dir = temp.path();
  Recorder music;
  std::unique_ptr<app::Session> session;
  explicit Town(int city) {
    app::SessionOptions o;
    o.content = FIRETOWN_SOURCE_DIR "/content";
    o.save = dir / "save.db";
    o.manualClock = true;
    o.clockStart = 1700000000;
    // The session gets a store in memory, already holding the starting city, in place of one
    // opened from the path.
    o.openStore = [city](const fs::path&) {
      auto store = std::make_unique<engine::MemoryStore>();
      store->SetInt(game::kKeyNumberPlayGame, 1);
      store->SetInt(game::kKeyIndexLevelMap, city);
      store->Flush();
      return std::unique_ptr<engine::SavedStore>(std::move(store));
    };
    session = std::make_unique<app::Session>(o);
    // Attached before Boot so that no event of the launch tune is missed.
    session->SetAudioOutput(&music);
    EXPECT_TRUE(session->Boot());
  }
  ~Town() { session.reset(); }  // the game closes its save before its folder goes
  void Run(double seconds) {
    // Whole frames only, the fraction being cut off: 1.25 s is 75 frames.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) session->Frame(1 / 60.0f);
  }
  game::GameManager& gm() { return *game::GameManager::Of(&session->world()); }
};

TEST(Soundscape, EachCityHasItsTuneAndAChangeCrossFades) {
  Town town(1);
  town.Run(0.1);
  EXPECT_EQ(town.gm().clipMusic, "MusicHarbor") << "a launch in city 1 plays its tune";
  ASSERT_NE(town.music.Last(Kind::Play, "MusicHarbor"), nullptr);

  // Dropping the launch's events means that whatever Last finds from here on came from the city
  // change.
  town.music.events.clear();
  game::CityFlow::Of(town.gm()).ChangeLevelMapIndex(2);
  // Stops in the middle of the fade; the further 1.5 s below carry it past its end.
  town.Run(1.25);
  const auto* in = town.music.Last(Kind::Play, "MusicDowntown");
  ASSERT_NE(in, nullptr);
  EXPECT_FLOAT_EQ(in->volume, 0) << "the new tune comes in from silence";
  const auto* outHalf = town.music.Last(Kind::Set, "MusicHarbor");
  const auto* inHalf = town.music.Last(Kind::Set, "MusicDowntown");
  ASSERT_TRUE(outHalf && inHalf);
  EXPECT_NEAR(outHalf->volume, inHalf->volume, 0.03f) << "half way both are at half";
  // Different voices show that two sounds overlap, not one source switching its clip.
  EXPECT_NE(outHalf->voice, inHalf->voice);
  EXPECT_EQ(town.music.Last(Kind::Stop, "MusicHarbor"), nullptr);
  town.Run(1.5);
  ASSERT_NE(town.music.Last(Kind::Stop, "MusicHarbor"), nullptr) << "the old tune ends with the fade";
  EXPECT_EQ(town.gm().clipMusic, "MusicDowntown");
  EXPECT_NEAR(town.gm().myAudioBackground->heardVolume(), town.gm().myAudioBackground->volume, 1e-4f);

  // With the music switch off a change only picks the tune the switch will start.
  town.gm().ButMusicChange();
  // Cleared after the switch, so events from turning the music off don't count against the change.
  town.music.events.clear();
  game::CityFlow::Of(town.gm()).ChangeLevelMapIndex(0);
  town.Run(0.5);
  EXPECT_TRUE(town.music.events.empty());
  town.gm().ButMusicChange();
  // No frame runs in between, so the switch itself must send the Play event.
  ASSERT_NE(town.music.Last(Kind::Play, "Music"), nullptr);
}

TEST(Soundscape, TheWheelKeepsItsTuneThroughACityChange) {
  Town town(0);
  town.Run(0.1);
  engine::AudioSource* bg = town.gm().myAudioBackground;
  bg->CrossFade(town.gm().clipSpinWheel, 0.5f);  // as the wheel does when it opens
  town.music.events.clear();
  game::CityFlow::Of(town.gm()).ChangeLevelMapIndex(1);
  town.Run(0.5);
  // The source stays on the wheel's clip while clipMusic alone moves on to the new city's tune.
  EXPECT_EQ(bg->clip, "SpinWheel");
  EXPECT_EQ(town.music.Last(Kind::Play, "MusicHarbor"), nullptr);
  EXPECT_EQ(town.gm().clipMusic, "MusicHarbor") << "the wheel's closing brings back this city's tune";
}

}  // namespace
