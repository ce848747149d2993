#pragma once
// Sound clips synthesised from recipes (docs/recipes.md). A voice is a tone or a note
// sequence of one wave (or noise, or fire crackle) shaped by an ADSR envelope, pitch sweeps
// and a pitch drop per note, vibrato and tremolo, FM, detuned layers and a resonant low- and
// high-pass filter; a clip sums its voices and may add a short reverb. Pure code, so tests
// can check the samples.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace app::audio {

// The rate clips are made at unless the sound device asks for another (44.1 kHz).
constexpr int kDefaultSampleRate = 48000;

struct Clip {
  std::vector<int16_t> samples;  // mono
  int sampleRate = kDefaultSampleRate;
  bool loop = false;
  float seconds() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0; }
};

// Problems are appended with the clip's name; what can be made still is.
Clip SynthesiseClip(const std::string& name, const nlohmann::json& recipe, int sampleRate, std::vector<std::string>& problems);
// "A4" -> 440; "C#5", "Db5"; NaN for a name that is not a note.
double NoteFrequency(const std::string& note);

// content/sounds.json read but not made: a recipe per clip, in the file's order.
struct Recipes {
  int sampleRate = kDefaultSampleRate;
  std::vector<std::pair<std::string, nlohmann::json>> clips;
  std::vector<std::string> problems;
};
// A missing file gives no recipes; a broken one names its problem.
Recipes ReadRecipes(const std::filesystem::path& file);

struct ClipSet {
  std::map<std::string, Clip, std::less<>> clips;
  std::vector<std::string> problems;
};
// Reads content/sounds.json and makes every clip at `sampleRate` (0: the file's rate); a
// missing file gives an empty set.
ClipSet LoadClips(const std::filesystem::path& recipes, int sampleRate = 0);
// The blip played for a clip name that has no recipe.
Clip FallbackClip(int sampleRate);

}  // namespace app::audio
