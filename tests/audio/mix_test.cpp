// The measured mix of the default content: nothing clips, the effects sit in one loudness
// band, the music and the town sit under them, and the remade clips have the character they
// were made for. Also the offline mixer against the events it is given.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "app/audio/mix_report.h"
#include "app/audio/mixer.h"
#include "audio/signal.h"

namespace {

using namespace signal_check;

const app::audio::SoundReport& Report() {
  static const app::audio::SoundReport report = app::audio::MeasureSounds(FIRETOWN_SOURCE_DIR "/content", 60);
  return report;
}

TEST(DefaultMix, NothingClipsEffectsShareABandAndMusicAndTownSitBelow) {
  const auto& r = Report();
  ASSERT_TRUE(r.problems.empty()) << r.problems.front();
  std::vector<double> effects;
  int cities = 0;
  for (const auto& l : r.levels) {
    EXPECT_LT(l.peakDb, -0.5) << l.name << " clips";
    if (l.kind == "effect") effects.push_back(l.heardDb);
    cities += l.kind == "city";
  }
  EXPECT_EQ(cities, 4) << "a minute of every city";
  ASSERT_GE(effects.size(), 19u);
  std::sort(effects.begin(), effects.end());
  EXPECT_LE(effects.back() - effects.front(), 6.0) << "effects within 6 dB of each other";
  double median = effects[effects.size() / 2];
  for (const auto& l : r.levels) {
    if (l.kind == "music") {
      EXPECT_LT(l.heardDb, effects.front() - 3) << l.name << " is not under the quietest effect";
    } else if (l.kind == "ambience") {
      EXPECT_LT(l.heardDb, median) << l.name << " stands out of the effects";
    }
  }
  std::cout << app::audio::FormatLevels(r.levels);
}

const app::audio::Clip& ClipOf(const std::string& name) {
  auto it = Report().clips.clips.find(name);
  EXPECT_NE(it, Report().clips.clips.end()) << name;
  return it->second;
}

TEST(DefaultMix, RemadeClipsSoundLikeWhatTheyAre) {
  const int kRate = Report().sampleRate;
  EXPECT_EQ(kRate, 48000) << "the mix and its clips at 48 kHz";
  // A tap is a soft click: short, and falling in pitch.
  auto tap = Samples(ClipOf("ButtonTap"));
  EXPECT_LT(tap.size(), kRate / 10u);
  EXPECT_GT(Pitch(tap, kRate, 0, 0.02), Pitch(tap, kRate, 0.03, 0.055));
  // A collect is a bright chime that rings on.
  auto cash = Samples(ClipOf("GetCash"));
  EXPECT_GT(Pitch(cash, kRate, 0.1, 0.3), 900);
  EXPECT_GT(Rms(cash, kRate, 0.3, 0.4), 0.05 * Rms(cash, kRate, 0.1, 0.2));
  // An upgrade is a rising arpeggio.
  auto up = Samples(ClipOf("UpgradeBuilding"));
  EXPECT_GT(Pitch(up, kRate, 0.25, 0.31), 2.5 * Pitch(up, kRate, 0, 0.06));
  // The wheel's tick is one short ratchet tooth: the wheel plays it per peg, so it slows as
  // the wheel does.
  EXPECT_LT(ClipOf("WheelTick").seconds(), 0.04f);
  // The town's loops: the siren wails up and down, the hiss is bright, the engine deep.
  auto siren = Samples(ClipOf("Siren"));
  double top = Pitch(siren, kRate, 1.4, 1.6);
  EXPECT_GT(top, 1.3 * Pitch(siren, kRate, 0.05, 0.25));
  EXPECT_GT(top, 1.3 * Pitch(siren, kRate, 2.7, 2.9));
  // (Brightness counts change per sample: at 48 kHz the same sound measures about half what
  // it did at 22.05.)
  const double perSample = 22050.0 / kRate;
  EXPECT_GT(Brightness(Samples(ClipOf("WaterHiss"))), 1.0 * perSample * 0.8) << "the hiss";
  EXPECT_LT(Brightness(Samples(ClipOf("EngineHum"))), 0.2 * perSample) << "the engine";
  for (const char* loop : {"Siren", "EngineHum", "WaterHiss", "FireCrackle", "StreetMurmur", "Music", "MusicHarbor"})
    EXPECT_TRUE(ClipOf(loop).loop) << loop;
}

TEST(Mixer, MixesVoicesWithVolumePanLoopsAndPause) {
  app::audio::ClipSet clips;
  app::audio::Clip ones;
  ones.sampleRate = 100;
  ones.samples.assign(50, 16384);  // half a second at half scale
  clips.clips["c"] = ones;
  app::audio::Mixer mixer(clips, 100);
  using Kind = engine::AudioEvent::Kind;
  auto event = [](Kind kind, double time, float volume = 1, float pan = 0, bool loop = false) {
    engine::AudioEvent e;
    e.kind = kind;
    e.source = 1;
    e.clip = "c";
    e.time = time;
    e.volume = volume;
    e.pan = pan;
    e.loop = loop;
    return e;
  };
  mixer.OnEvent(event(Kind::Play, 0, 1, 1, true));  // hard right, looping
  mixer.OnEvent(event(Kind::Set, 1, 0.5f, -1));      // then half as loud, hard left
  mixer.OnEvent(event(Kind::Pause, 1.5));
  mixer.OnEvent(event(Kind::Resume, 9.5));  // eight seconds away add nothing to the mix
  mixer.OnEvent(event(Kind::Stop, 10));
  mixer.OnEvent(event(Kind::OneShot, 10.5));
  mixer.RenderUntil(12);
  const auto& out = mixer.output();
  ASSERT_EQ(out.size(), 2u * 400);
  auto at = [&](double t, int ch) { return out[static_cast<size_t>(t * 100) * 2 + ch]; };
  EXPECT_NEAR(at(0.2, 1), 0.5, 1e-3);
  EXPECT_NEAR(at(0.2, 0), 0, 1e-3);
  EXPECT_NEAR(at(0.7, 1), 0.5, 1e-3) << "looped round";
  EXPECT_NEAR(at(1.2, 0), 0.25, 1e-3);
  EXPECT_NEAR(at(1.7, 0), 0.25, 1e-3) << "the pause took no time out of the mix";
  EXPECT_NEAR(at(2.1, 0), 0, 1e-3) << "stopped";
  EXPECT_NEAR(at(2.7, 0), 0.5 * std::sqrt(0.5), 1e-3) << "a centred one-shot";
  EXPECT_NEAR(at(3.2, 0), 0, 1e-3) << "a one-shot plays once";
  EXPECT_NEAR(app::audio::LoudnessDb({0.5f, -0.5f, 0.5f, -0.5f}, 20), 20 * std::log10(0.5), 1e-6);
  EXPECT_NEAR(app::audio::PeakDb({0.25f, -0.5f}), 20 * std::log10(0.5), 1e-6);
}

}  // namespace
