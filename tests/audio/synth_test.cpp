// The synthesiser's tools measured on their output: envelopes by windowed RMS, pitch by zero
// crossings, filters by brightness, FM and chords by the power at their partials, reverb by its
// tail, loops by the join of their ends.
#include <gtest/gtest.h>

#include "app/audio/synth.h"
#include "audio/signal.h"

namespace {

using nlohmann::json;
using namespace signal_check;
constexpr int kRate = 22050;

std::vector<double> Make(const std::string& recipe, std::vector<std::string>* problems = nullptr) {
  std::vector<std::string> own;
  auto clip = app::audio::SynthesiseClip("test", json::parse(recipe), kRate, problems ? *problems : own);
  if (!problems) {
    EXPECT_TRUE(own.empty()) << own.front();
  }
  return Samples(clip);
}

TEST(Synth, AdsrShapesTheLevel) {
  auto x = Make(R"({"voices": [{"wave": "sine", "freq": 440, "seconds": 1, "adsr": [0.1, 0.2, 0.5, 0.3]}]})");
  ASSERT_EQ(x.size(), static_cast<size_t>(kRate));
  double peak = Rms(x, kRate, 0.09, 0.11);
  EXPECT_NEAR(peak, 0.707, 0.05) << "full level at the end of the attack";
  EXPECT_LT(Rms(x, kRate, 0, 0.02), 0.15 * peak) << "the attack starts from silence";
  EXPECT_NEAR(Rms(x, kRate, 0.4, 0.6) / peak, 0.5, 0.04) << "holds the sustain level after the decay";
  EXPECT_LT(Rms(x, kRate, 0.8, 0.85), 0.5 * Rms(x, kRate, 0.4, 0.6)) << "the release falls away";
  EXPECT_LT(Rms(x, kRate, 0.98, 1.0), 0.01);
}

TEST(Synth, PitchSweepsDropsAndChords) {
  auto sweep = Make(R"({"voices": [{"wave": "sine", "freq": [200, 800], "seconds": 1, "attack": 0, "release": 0}]})");
  EXPECT_NEAR(Pitch(sweep, kRate, 0, 0.1), 215, 20);
  EXPECT_NEAR(Pitch(sweep, kRate, 0.9, 1.0), 760, 40);
  // Up and back down again, as a siren wails.
  auto wail = Make(R"({"voices": [{"wave": "sine", "freq": [300, 900, 300], "seconds": 2}]})");
  EXPECT_GT(Pitch(wail, kRate, 0.9, 1.1), 2 * Pitch(wail, kRate, 0.05, 0.2));
  EXPECT_GT(Pitch(wail, kRate, 0.9, 1.1), 2 * Pitch(wail, kRate, 1.8, 1.95));
  // A kick: each note starts two octaves up and falls to its pitch.
  auto kick = Make(R"({"voices": [{"wave": "sine", "notes": "A2", "bpm": 60, "steps": 1, "drop": [24, 0.2]}]})");
  EXPECT_GT(Pitch(kick, kRate, 0, 0.03), 2.5 * 110);
  EXPECT_NEAR(Pitch(kick, kRate, 0.5, 0.8), 110, 8);
  // A chord sounds all its notes.
  auto chord = Make(R"({"voices": [{"wave": "sine", "notes": "C4+E4+G4", "bpm": 60, "steps": 1}]})");
  for (double hz : {261.63, 329.63, 392.0}) EXPECT_GT(PowerAt(chord, kRate, hz), 0.2) << hz;
  EXPECT_LT(PowerAt(chord, kRate, 293.66), 0.01) << "D4 is not in it";
}

TEST(Synth, FiltersFmAndDetunedLayersChangeTheSpectrum) {
  auto noise = Make(R"({"voices": [{"wave": "noise", "seconds": 1}]})");
  auto low = Make(R"({"voices": [{"wave": "noise", "seconds": 1, "lowpass": 500}]})");
  auto high = Make(R"({"voices": [{"wave": "noise", "seconds": 1, "highpass": 6000}]})");
  auto opening = Make(R"({"voices": [{"wave": "noise", "seconds": 1, "lowpass": [200, 8000]}]})");
  EXPECT_NEAR(Brightness(noise), 1.41, 0.1);
  EXPECT_LT(Brightness(low), 0.25);
  EXPECT_GT(Brightness(high), 1.6);
  EXPECT_LT(Brightness({opening.begin(), opening.begin() + kRate / 5}), 0.5 * Brightness({opening.end() - kRate / 5, opening.end()}))
      << "a cutoff sweep opens up the sound";

  // FM at ratio 2 puts sidebands at odd multiples of the carrier (at 3 × 440 the first upper
  // one less the folded-back second lower one, J1(2) - J2(2) = 0.22); a plain sine has none.
  auto plain = Make(R"({"voices": [{"wave": "sine", "freq": 440, "seconds": 0.5}]})");
  auto bell = Make(R"({"voices": [{"wave": "sine", "freq": 440, "seconds": 0.5, "fm": [2, 2]}]})");
  auto fading = Make(R"({"voices": [{"wave": "sine", "freq": 440, "seconds": 0.5, "fm": [2, 2], "fmDecay": 0.03}]})");
  EXPECT_LT(PowerAt(plain, kRate, 1320), 0.001);
  EXPECT_NEAR(PowerAt(bell, kRate, 1320), 0.224 * 0.224, 0.01);
  EXPECT_LT(PowerAt(fading, kRate, 1320), 0.3 * PowerAt(bell, kRate, 1320)) << "the bell's brightness dies away";

  // Two layers 20 cents apart beat about ten times a second; one layer holds steady.
  auto beating = Make(R"({"voices": [{"wave": "sine", "freq": 440, "seconds": 1, "detune": [10, 2]}]})");
  double lo = 1, hi = 0;
  for (double t = 0.2; t < 0.8; t += 0.01) {
    double r = Rms(beating, kRate, t, t + 0.01);
    lo = std::min(lo, r);
    hi = std::max(hi, r);
  }
  EXPECT_GT(hi, 3 * lo);
}

TEST(Synth, ReverbTailsCrackleAndSeamlessLoops) {
  auto dry = Make(R"({"voices": [{"wave": "noise", "seconds": 0.05}]})");
  auto wet = Make(R"({"reverb": [0.4, 1.0], "voices": [{"wave": "noise", "seconds": 0.05}]})");
  EXPECT_EQ(wet.size(), dry.size() + static_cast<size_t>(kRate)) << "a one-off clip grows by its tail";
  EXPECT_GT(Rms(wet, kRate, 0.1, 0.2), 0.01);
  EXPECT_GT(Rms(wet, kRate, 0.1, 0.2), 4 * Rms(wet, kRate, 0.7, 0.8)) << "the tail dies away";

  // A looped tune keeps its bar length with the reverb wrapped round into its start.
  auto tune = Make(R"({"loop": true, "reverb": [0.4, 1.0], "voices": [{"wave": "triangle", "bpm": 120, "notes": "C5 - - - - - - E5"}]})");
  EXPECT_EQ(tune.size(), static_cast<size_t>(2 * kRate));
  EXPECT_GT(Rms(tune, kRate, 0, 0.05), 0.005) << "the last note's tail sounds at the start";

  // A looping tone joins its end to its start without a jump larger than its own steps.
  auto siren = Make(R"({"loop": true, "voices": [{"wave": "sine", "freq": [600, 1200, 600], "seconds": 1.3, "adsr": [0, 0, 1, 0]}]})");
  double step = 0;
  for (size_t i = 1; i < siren.size(); ++i) step = std::max(step, std::fabs(siren[i] - siren[i - 1]));
  EXPECT_LE(std::fabs(siren.front() - siren.back()), step * 1.05);

  // Crackle is sparse pops: a high peak over a low average, unlike steady noise.
  auto crackle = Make(R"({"voices": [{"wave": "crackle", "seconds": 2, "density": 20}]})");
  auto noise = Make(R"({"voices": [{"wave": "noise", "seconds": 2}]})");
  EXPECT_GT(Peak(crackle) / Rms(crackle, kRate, 0, 2), 6);
  EXPECT_LT(Peak(noise) / Rms(noise, kRate, 0, 2), 2);
}

TEST(Synth, BadShapesAreNamedAndTheRestStillSounds) {
  std::vector<std::string> problems;
  auto x = Make(R"({"reverb": 3, "voices": [{"wave": "sine", "adsr": [1, 2], "fm": "x", "lowpass": [1, 2, 3],
                   "detune": [5], "drop": 4, "tremolo": [1], "freq": 440, "seconds": 0.2}]})",
                &problems);
  for (const char* what : {"reverb must be", "adsr must be", "fm must be", "lowpass must be", "detune must be", "drop must be",
                           "tremolo must be"}) {
    bool found = false;
    for (const auto& p : problems) found = found || p.find(what) != std::string::npos;
    EXPECT_TRUE(found) << what;
  }
  EXPECT_GT(Peak(x), 0.5);
}

}  // namespace
