#pragma once
// The engine's audio events mixed offline into stereo samples, the way the OpenAL backend
// plays them live (volume, pan, loops, two voices per source, pause), and the measures of a
// mix: peak and loudness. `firetown sounds` and the sound tests use it; no device needed.
#include <cstdint>
#include <filesystem>
#include <map>
#include <utility>
#include <vector>

#include "app/audio/synth.h"
#include "engine/audio.h"

namespace app::audio {

class Mixer : public engine::AudioBackend {
 public:
  // The clips must outlive the mixer.
  Mixer(const ClipSet& clips, int sampleRate);
  // Events must come in time order; each is applied at its world time.
  void OnEvent(const engine::AudioEvent& event) override;
  // Mixes on up to this world time.
  void RenderUntil(double time);
  // Interleaved left, right.
  const std::vector<float>& output() const { return out_; }
  int sampleRate() const { return rate_; }

 private:
  struct Playing {
    const Clip* clip = nullptr;
    double position = 0;  // in the clip's samples
    float volume = 1, pan = 0;
    bool loop = false;
  };
  const Clip* Find(const std::string& name) const;
  const ClipSet& clips_;
  int rate_;
  std::vector<float> out_;
  std::map<std::pair<uint64_t, int>, Playing> voices_;
  std::vector<Playing> oneShots_;
  bool paused_ = false;
  // Time that passes while paused is left out of the mix: everything holds, then goes on.
  double pausedAt_ = 0, skipped_ = 0;
};

// Largest absolute sample, in dB of full scale (0 dBFS = 1.0; -inf for silence).
double PeakDb(const std::vector<float>& samples);
// How loud a sound is while it sounds: the mean power of its 50 ms blocks that lie within
// 20 dB of its loudest block, in dBFS of RMS. Gating on the loud part measures a short blip
// and a long tune alike by what the ear hears of them, not by their silence.
double LoudnessDb(const std::vector<float>& samples, int sampleRate, int channels = 1);
std::vector<float> ToFloat(const Clip& clip);
// 16-bit PCM WAV; samples interleaved when channels is 2. False when the file cannot be written.
bool WriteWav(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate, int channels);

}  // namespace app::audio
