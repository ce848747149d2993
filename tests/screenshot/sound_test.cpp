// The OpenAL backend heard for real: OpenAL's file writer stands in for a sound card, and
// the synthesised clips played through engine audio events must reach it, and hold while the
// application is paused.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "app/audio/openal_backend.h"
#include "engine/world.h"
#include "store/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::vector<char> ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Bytes past the WAV header (at most 96 bytes with its extensible format), or past `from`,
// that are not silence.
size_t Loud(const std::vector<char>& wav, size_t from = 96) {
  size_t n = 0;
  for (size_t i = from; i < wav.size(); ++i) n += wav[i] != 0;
  return n;
}

// OpenAL's file writer in place of a sound card, for one test's recipes.
struct WaveDevice {
  TempDir temp{"firetown-sound"};
  fs::path dir = temp.path(), wav;
  explicit WaveDevice(const std::string& recipes) {
    std::ofstream(dir / "sounds.json") << recipes;
    wav = dir / "out.wav";
    std::ofstream(dir / "alsoft.conf") << "[general]\ndrivers=wave\n[wave]\nfile=" << wav.string() << "\n";
    setenv("ALSOFT_CONF", (dir / "alsoft.conf").c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
  }
  ~WaveDevice() {
    unsetenv("ALSOFT_CONF");
    unsetenv("ALSOFT_DRIVERS");
  }
};

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

TEST(OpenAlSound, ClipsFromRecipesReachTheDevice) {
  WaveDevice device(R"({"clips": {
      "ButtonTap": {"voices": [{"wave": "square", "freq": 660, "seconds": 0.3}]},
      "Music": {"loop": true, "voices": [{"wave": "triangle", "bpm": 240, "notes": "C5 E5 G5 C6"}]}}})");
  {
    app::audio::OpenAlBackend sound;
    ASSERT_TRUE(sound.Open(device.dir)) << sound.error();
    EXPECT_TRUE(sound.sampleRate() == 48000 || sound.sampleRate() == 44100) << sound.sampleRate();
    EXPECT_EQ(sound.clipCount(), 0u) << "opening the device makes no clip yet";
    engine::World world;
    sound.MakeAllNow(&world.audio());
    EXPECT_EQ(sound.clipCount(), 2u);
    EXPECT_TRUE(sound.ready());
    EXPECT_NEAR(world.audio().ClipLength("ButtonTap"), 0.3f, 0.01f);
    EXPECT_NEAR(world.audio().ClipLength("Music"), 1.0f, 0.01f) << "a bar of 4 beats at 240 bpm";
    Sleep(150);
    EXPECT_EQ(Loud(ReadAll(device.wav)), 0u) << "nothing plays before an event";
    sound.OnEvent({engine::AudioEvent::Kind::OneShot, 1, "ButtonTap", 1, false, 0});
    sound.OnEvent({engine::AudioEvent::Kind::Play, 2, "Music", 0.5f, true, 0});
    Sleep(400);
    sound.OnEvent({engine::AudioEvent::Kind::Stop, 2, "", 1, false, 0});
    // An unknown clip plays a blip rather than failing.
    sound.OnEvent({engine::AudioEvent::Kind::OneShot, 1, "NoSuchClip", 1, false, 0});
    Sleep(100);
  }
  EXPECT_GT(Loud(ReadAll(device.wav)), 1000u) << "the clips were heard";
}

// The game asks for its tune and a tap before the clips are made (they are made after the
// first frame): both wait and start once made; a stopped wish never sounds.
TEST(OpenAlSound, APlayBeforeItsClipIsMadeStartsWhenItIs) {
  WaveDevice device(R"({"clips": {
      "Tap": {"voices": [{"wave": "square", "freq": 660, "seconds": 0.3}]},
      "Gone": {"voices": [{"wave": "square", "freq": 440, "seconds": 0.3}]},
      "Tune": {"loop": true, "voices": [{"wave": "square", "freq": 220, "seconds": 1, "adsr": [0, 0, 1, 0]}]}}})");
  app::audio::OpenAlBackend sound;
  ASSERT_TRUE(sound.Open(device.dir)) << sound.error();
  using Kind = engine::AudioEvent::Kind;
  sound.OnEvent({Kind::Play, 1, "Tune", 0.5f, true, 0});
  sound.OnEvent({Kind::OneShot, 2, "Tap", 1, false, 0});
  sound.OnEvent({Kind::Play, 3, "Gone", 1, false, 0});
  sound.OnEvent({Kind::Stop, 3, "Gone", 1, false, 0});
  Sleep(200);
  size_t before = ReadAll(device.wav).size();
  EXPECT_EQ(Loud(ReadAll(device.wav)), 0u) << "nothing is made before the first frame";
  engine::World world;
  sound.Pump(world.audio());  // the first frame is out: making starts
  for (int i = 0; i < 100 && !sound.ready(); ++i) {
    Sleep(10);
    sound.Pump(world.audio());
  }
  ASSERT_TRUE(sound.ready());
  EXPECT_NEAR(world.audio().ClipLength("Tap"), 0.3f, 0.01f) << "the world learns each length as its clip is made";
  Sleep(300);
  EXPECT_GT(Loud(ReadAll(device.wav), before), 1000u) << "the waiting tune and tap sound once made";
  sound.OnEvent({Kind::Stop, 1, "Tune", 1, true, 0});
}

TEST(OpenAlSound, WithoutADeviceNothingIsMade) {
  setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
  app::audio::OpenAlBackend sound;
  EXPECT_FALSE(sound.Open(FIRETOWN_SOURCE_DIR "/content"));
  engine::World world;
  sound.Pump(world.audio());
  EXPECT_EQ(sound.clipCount(), 0u);
  EXPECT_EQ(world.audio().ClipLength("Music"), 0);
  unsetenv("ALSOFT_DRIVERS");
}

// The application's pause holds every sound, one-shots too, and the resume lets them go on.
TEST(OpenAlSound, PauseHoldsLoopsAndOneShotsAndResumeGoesOn) {
  WaveDevice device(R"({"clips": {
      "Long": {"voices": [{"wave": "square", "freq": 330, "seconds": 2}]},
      "Hum": {"loop": true, "voices": [{"wave": "square", "freq": 110, "seconds": 1, "adsr": [0, 0, 1, 0]}]}}})");
  app::audio::OpenAlBackend sound;
  ASSERT_TRUE(sound.Open(device.dir)) << sound.error();
  sound.MakeAllNow();
  using Kind = engine::AudioEvent::Kind;
  auto event = [](Kind kind, uint64_t source, const char* clip, bool loop) {
    engine::AudioEvent e;
    e.kind = kind;
    e.source = source;
    e.clip = clip;
    e.loop = loop;
    return e;
  };
  sound.OnEvent(event(Kind::Play, 1, "Hum", true));
  sound.OnEvent(event(Kind::OneShot, 2, "Long", false));
  Sleep(200);
  sound.OnEvent(event(Kind::Pause, 0, "", false));
  Sleep(250);  // what the device had mixed before the pause drains out
  size_t held = ReadAll(device.wav).size();
  Sleep(300);
  auto during = ReadAll(device.wav);
  EXPECT_GT(during.size(), held + 1000) << "the device runs on";
  EXPECT_EQ(Loud(during, held), 0u) << "nothing sounds while paused";
  sound.OnEvent(event(Kind::Resume, 0, "", false));
  sound.OnEvent(event(Kind::Stop, 1, "Hum", true));  // only the one-shot can still sound
  Sleep(300);
  EXPECT_GT(Loud(ReadAll(device.wav), during.size()), 1000u) << "the held one-shot goes on";
}

}  // namespace
