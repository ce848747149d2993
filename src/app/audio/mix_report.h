#pragma once
// The measured mix: every clip of the content synthesised and measured alone, and a minute of
// each city played headless (a building set alight, trucks called, the fire put out) through
// the offline mixer, measured as the player would hear it. `firetown sounds` prints and writes
// it; the sound tests check it.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/audio/synth.h"

namespace app::audio {

struct SoundLevel {
  std::string name;
  std::string kind;  // "effect", "music", "ambience" or "city" (a minute of a city's mix)
  double seconds = 0;
  double peakDb = 0;      // dBFS of the samples
  double loudnessDb = 0;  // LoudnessDb of the samples
  // The loudness at the volume the game plays it: the clip's source volume (the one-shot
  // source for effects, the background source for music, the Soundscape's volume for the
  // town's loops heard in the middle of the view). A city's minute is already as heard.
  double heardDb = 0;
};

struct CityMix {
  std::string name;
  std::vector<float> stereo;  // interleaved
};

struct SoundReport {
  int sampleRate = kDefaultSampleRate;  // of the clips and the stereo mix
  ClipSet clips;
  std::vector<SoundLevel> levels;  // clips by name, then the cities in order
  std::vector<CityMix> cities;
  std::vector<std::string> problems;
};

// Synthesises content/sounds.json at `sampleRate` (0: the file's rate) and, with
// citySeconds > 0, plays that long of each city into a stereo mix at that rate.
// `progress` is told what is being made as it goes (a command's progress line).
SoundReport MeasureSounds(const std::filesystem::path& content, double citySeconds, int sampleRate = 0,
                          const std::function<void(const std::string&)>& progress = nullptr);
// One row per sound: name, kind, seconds, peak, loudness, as heard.
std::string FormatLevels(const std::vector<SoundLevel>& levels);

}  // namespace app::audio
