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
  fs::path dir, wav;
  explicit WaveDevice(const std::string& recipes) {
    dir = fs::temp_directory_path() / ("firetown-sound-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "sounds.json") << recipes;
    wav = dir / "out.wav";
    std::ofstream(dir / "alsoft.conf") << "[general]\ndrivers=wave\n[wave]\nfile=" << wav.string() << "\n";
    setenv("ALSOFT_CONF", (dir / "alsoft.conf").c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
  }
  ~WaveDevice() {
    unsetenv("ALSOFT_CONF");
    unsetenv("ALSOFT_DRIVERS");
    fs::remove_all(dir);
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
    EXPECT_EQ(sound.clipCount(), 2u);
    engine::World world;
    sound.ReportLengths(world.audio());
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

// The application's pause holds every sound, one-shots too, and the resume lets them go on.
TEST(OpenAlSound, PauseHoldsLoopsAndOneShotsAndResumeGoesOn) {
  WaveDevice device(R"({"clips": {
      "Long": {"voices": [{"wave": "square", "freq": 330, "seconds": 2}]},
      "Hum": {"loop": true, "voices": [{"wave": "square", "freq": 110, "seconds": 1, "adsr": [0, 0, 1, 0]}]}}})");
  app::audio::OpenAlBackend sound;
  ASSERT_TRUE(sound.Open(device.dir)) << sound.error();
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
