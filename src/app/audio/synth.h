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

struct Clip {
  std::vector<int16_t> samples;  // mono
  int sampleRate = 22050;
  bool loop = false;
  float seconds() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0; }
};

// Problems are appended with the clip's name; what can be made still is.
Clip SynthesiseClip(const std::string& name, const nlohmann::json& recipe, int sampleRate, std::vector<std::string>& problems);
// "A4" -> 440; "C#5", "Db5"; NaN for a name that is not a note.
double NoteFrequency(const std::string& note);

struct ClipSet {
  std::map<std::string, Clip, std::less<>> clips;
  std::vector<std::string> problems;
};
// Reads content/sounds.json; a missing file gives an empty set.
ClipSet LoadClips(const std::filesystem::path& recipes);
// The blip played for a clip name that has no recipe.
Clip FallbackClip(int sampleRate);

}  // namespace app::audio
