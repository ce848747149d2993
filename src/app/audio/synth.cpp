#include "app/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace app::audio {
namespace {

using nlohmann::json;
constexpr double kTau = 6.283185307179586;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

bool ParseWave(const std::string& s, Wave& w) {
  if (s == "sine") w = Wave::Sine;
  else if (s == "square") w = Wave::Square;
  else if (s == "triangle") w = Wave::Triangle;
  else if (s == "saw") w = Wave::Saw;
  else if (s == "noise") w = Wave::Noise;
  else return false;
  return true;
}

struct Noise {
  uint32_t state = 0x9E3779B9u;
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 4294967295.0f * 2 - 1;
  }
};

float Sample(Wave w, double phase, Noise& noise) {
  double p = phase - std::floor(phase);
  switch (w) {
    case Wave::Sine: return static_cast<float>(std::sin(p * kTau));
    case Wave::Square: return p < 0.5 ? 0.7f : -0.7f;
    case Wave::Triangle: return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
    case Wave::Saw: return static_cast<float>(2 * p - 1) * 0.8f;
    case Wave::Noise: return noise.Next();
  }
  return 0;
}

float Envelope(double t, double length, double attack, double release) {
  if (t < 0 || t > length) return 0;
  float e = 1;
  if (attack > 0 && t < attack) e = static_cast<float>(t / attack);
  if (release > 0 && t > length - release) e = std::min(e, static_cast<float>((length - t) / release));
  return std::max(e, 0.0f);
}

// Adds one tone into the mix.
void AddTone(std::vector<float>& mix, int rate, double start, double length, double f0, double f1, Wave wave, float volume,
             double attack, double release, double vibRate, double vibDepth, Noise& noise) {
  size_t first = static_cast<size_t>(std::max(0.0, start * rate));
  size_t count = static_cast<size_t>(length * rate);
  if (mix.size() < first + count) mix.resize(first + count, 0);
  double phase = 0;
  for (size_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / rate;
    double k = length > 0 ? t / length : 0;
    double f = f0 == f1 || f0 <= 0 || f1 <= 0 ? f0 : f0 * std::pow(f1 / f0, k);
    if (vibDepth != 0) f *= std::pow(2.0, vibDepth * std::sin(kTau * vibRate * t) / 12.0);
    phase += f / rate;
    mix[first + i] += Sample(wave, phase, noise) * volume * Envelope(t, length, attack, release);
  }
}

}  // namespace

double NoteFrequency(const std::string& note) {
  static const int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (note.size() < 2) return std::numeric_limits<double>::quiet_NaN();
  char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(note[0])));
  if (letter < 'A' || letter > 'G') return std::numeric_limits<double>::quiet_NaN();
  int semis = kSemis[letter - 'A'];
  size_t i = 1;
  if (note[i] == '#') ++semis, ++i;
  else if (note[i] == 'b') --semis, ++i;
  if (i >= note.size()) return std::numeric_limits<double>::quiet_NaN();
  int octave = 0;
  bool negative = note[i] == '-';
  if (negative) ++i;
  if (i >= note.size()) return std::numeric_limits<double>::quiet_NaN();
  for (; i < note.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(note[i]))) return std::numeric_limits<double>::quiet_NaN();
    octave = octave * 10 + (note[i] - '0');
  }
  if (negative) octave = -octave;
  int midi = (octave + 1) * 12 + semis;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

Clip SynthesiseClip(const std::string& name, const json& recipe, int rate, std::vector<std::string>& problems) {
  auto problem = [&](const std::string& what) { problems.push_back("sound \"" + name + "\": " + what); };
  Clip clip;
  clip.sampleRate = rate;
  clip.loop = recipe.value("loop", false);
  float clipVolume = recipe.value("volume", 1.0f);
  std::vector<float> mix;
  Noise noise;
  double loopLength = 0;  // whole bars of the sequences
  const json voices = recipe.value("voices", json::array());
  if (!voices.is_array() || voices.empty()) problem("needs a list of voices");
  for (size_t vi = 0; vi < (voices.is_array() ? voices.size() : 0); ++vi) {
    const json& v = voices[vi];
    std::string where = "voice " + std::to_string(vi);
    if (!v.is_object()) {
      problem(where + " must be an object");
      continue;
    }
    Wave wave = Wave::Sine;
    if (!ParseWave(v.value("wave", "sine"), wave)) problem(where + ": unknown wave \"" + v.value("wave", "") + "\"");
    float volume = v.value("volume", 1.0f);
    double start = v.value("start", 0.0), attack = v.value("attack", 0.005), release = v.value("release", 0.05);
    if (v.contains("notes")) {
      double bpm = v.value("bpm", 120.0);
      int steps = std::max(1, v.value("steps", 2));
      double gate = std::clamp(v.value("gate", 0.85), 0.05, 1.0);
      int repeat = std::max(1, v.value("repeat", 1));
      if (bpm <= 0) {
        problem(where + ": bpm must be positive");
        continue;
      }
      double step = 60.0 / bpm / steps;
      std::vector<std::string> notes;
      std::istringstream in(v.value("notes", ""));
      for (std::string n; in >> n;) notes.push_back(n);
      double t = start;
      for (int r = 0; r < repeat; ++r)
        for (const std::string& n : notes) {
          if (n != "-") {
            double f = NoteFrequency(n);
            if (std::isnan(f))
              problem(where + ": \"" + n + "\" is not a note");
            else
              AddTone(mix, rate, t, step * gate, f, f, wave, volume, std::min(attack, step * gate / 2),
                      std::min(release, step * gate / 2), 0, 0, noise);
          }
          t += step;
        }
      // Round the loop up to a whole bar of four beats.
      double bar = 4 * 60.0 / bpm;
      loopLength = std::max(loopLength, std::ceil((t - 1e-9) / bar) * bar);
    } else {
      double f0 = 440, f1 = 440;
      if (v.contains("freq")) {
        const json& f = v["freq"];
        if (f.is_number()) {
          f0 = f1 = f.get<double>();
        } else if (f.is_array() && f.size() == 2 && f[0].is_number() && f[1].is_number()) {
          f0 = f[0].get<double>();
          f1 = f[1].get<double>();
        } else {
          problem(where + ": freq must be Hz or [from, to]");
        }
      }
      double seconds = std::clamp(v.value("seconds", 0.2), 0.0, 30.0);
      double vibRate = 0, vibDepth = 0;
      if (v.contains("vibrato") && v["vibrato"].is_array() && v["vibrato"].size() == 2) {
        vibRate = v["vibrato"][0].get<double>();
        vibDepth = v["vibrato"][1].get<double>();
      }
      AddTone(mix, rate, start, seconds, f0, f1, wave, volume, attack, release, vibRate, vibDepth, noise);
    }
  }
  if (clip.loop && loopLength > 0) mix.resize(static_cast<size_t>(loopLength * rate), 0);
  if (mix.empty()) mix.resize(static_cast<size_t>(rate * 0.05), 0);
  clip.samples.resize(mix.size());
  for (size_t i = 0; i < mix.size(); ++i)
    clip.samples[i] = static_cast<int16_t>(std::clamp(mix[i] * clipVolume, -1.0f, 1.0f) * 32767.0f);
  return clip;
}

Clip FallbackClip(int rate) {
  std::vector<std::string> ignored;
  return SynthesiseClip("fallback", json{{"volume", 0.4}, {"voices", {{{"wave", "sine"}, {"freq", 660}, {"seconds", 0.06}}}}}, rate,
                        ignored);
}

ClipSet LoadClips(const std::filesystem::path& recipes) {
  ClipSet set;
  std::ifstream in(recipes);
  if (!in) return set;
  try {
    json file = json::parse(in);
    int rate = std::clamp(file.value("sampleRate", 22050), 8000, 48000);
    const json clips = file.value("clips", json::object());
    if (!clips.is_object()) {
      set.problems.push_back(recipes.string() + ": expected {\"clips\": {NAME: RECIPE, ...}}");
      return set;
    }
    for (auto it = clips.begin(); it != clips.end(); ++it) {
      if (!it.value().is_object()) {
        set.problems.push_back("sound \"" + it.key() + "\": a recipe is an object");
        continue;
      }
      set.clips[it.key()] = SynthesiseClip(it.key(), it.value(), rate, set.problems);
    }
  } catch (const json::exception& e) {
    set.problems.push_back(recipes.string() + ": " + e.what());
  }
  return set;
}

}  // namespace app::audio
