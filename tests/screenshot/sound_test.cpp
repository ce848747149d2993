// The OpenAL backend heard for real: OpenAL's file writer stands in for a sound card, and
// the synthesised clips played through engine audio events must reach it.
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

// Bytes past the WAV header (at most 96 bytes with its extensible format) that are not silence.
size_t Loud(const std::vector<char>& wav) {
  size_t n = 0;
  for (size_t i = 96; i < wav.size(); ++i) n += wav[i] != 0;
  return n;
}

TEST(OpenAlSound, ClipsFromRecipesReachTheDevice) {
  fs::path dir = fs::temp_directory_path() / ("firetown-sound-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "sounds.json") << R"({"clips": {
      "ButtonTap": {"voices": [{"wave": "square", "freq": 660, "seconds": 0.3}]},
      "Music": {"loop": true, "voices": [{"wave": "triangle", "bpm": 240, "notes": "C5 E5 G5 C6"}]}}})";
  fs::path wav = dir / "out.wav";
  std::ofstream(dir / "alsoft.conf") << "[general]\ndrivers=wave\n[wave]\nfile=" << wav.string() << "\n";
  setenv("ALSOFT_CONF", (dir / "alsoft.conf").c_str(), 1);
  setenv("ALSOFT_DRIVERS", "wave", 1);
  {
    app::audio::OpenAlBackend sound;
    ASSERT_TRUE(sound.Open(dir)) << sound.error();
    EXPECT_EQ(sound.clipCount(), 2u);
    engine::World world;
    sound.ReportLengths(world.audio());
    EXPECT_NEAR(world.audio().ClipLength("ButtonTap"), 0.3f, 0.01f);
    EXPECT_NEAR(world.audio().ClipLength("Music"), 1.0f, 0.01f) << "a bar of 4 beats at 240 bpm";
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(Loud(ReadAll(wav)), 0u) << "nothing plays before an event";
    sound.OnEvent({engine::AudioEvent::Kind::OneShot, 1, "ButtonTap", 1, false, 0});
    sound.OnEvent({engine::AudioEvent::Kind::Play, 2, "Music", 0.5f, true, 0});
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    sound.OnEvent({engine::AudioEvent::Kind::Stop, 2, "", 1, false, 0});
    // An unknown clip plays a blip rather than failing.
    sound.OnEvent({engine::AudioEvent::Kind::OneShot, 1, "NoSuchClip", 1, false, 0});
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_GT(Loud(ReadAll(wav)), 1000u) << "the clips were heard";
  unsetenv("ALSOFT_CONF");
  unsetenv("ALSOFT_DRIVERS");
  fs::remove_all(dir);
}

}  // namespace
