/*
 * Turns a time-ordered stream of audio events into one growing stereo buffer, and measures or
 * writes such buffers. OnEvent first renders everything up to the event's time with the old state
 * and only then changes the voices, so a change lands at its own moment in the mix. RenderUntil
 * appends the missing stretch, adding up the held voices and the one-shots. The free functions
 * keep no state and work on plain float samples where 1.0 is full scale.
 */
#include "app/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>

namespace app::audio {

Mixer::Mixer(const ClipSet& clips, int sampleRate) : clips_(clips), rate_(sampleRate) {}

const Clip* Mixer::Find(const std::string& name) const {
  auto it = clips_.clips.find(name);
  return it == clips_.clips.end() ? nullptr : &it->second;
}

void Mixer::OnEvent(const engine::AudioEvent& e) {
  RenderUntil(e.time);
  using Kind = engine::AudioEvent::Kind;
  switch (e.kind) {
    case Kind::Play: {
      const Clip* clip = Find(e.clip);
      if (!clip) {
        // Play replaces whatever the voice held, so a clip without a recipe leaves the voice
        // silent rather than letting the old sound run on.
        voices_.erase({e.source, e.voice});
        break;
      }
      voices_[{e.source, e.voice}] = Playing{clip, 0, e.volume, e.pan, e.loop};
      break;
    }
    case Kind::Stop: voices_.erase({e.source, e.voice}); break;
    case Kind::Set: {
      auto it = voices_.find({e.source, e.voice});
      // Only volume and pan change; the position stays, so the sound goes on without a jump. A
      // voice that holds nothing is left alone.
      if (it != voices_.end()) {
        it->second.volume = e.volume;
        it->second.pan = e.pan;
      }
      break;
    }
    case Kind::OneShot:
      if (const Clip* clip = Find(e.clip)) oneShots_.push_back(Playing{clip, 0, e.volume, e.pan, false});
      break;
    case Kind::Pause:
      paused_ = true;
      pausedAt_ = e.time;
      break;
    case Kind::Resume:
      // Paused at 5 s and resumed at 8 s, skipped_ grows by 3, and world time 10 becomes mix time
      // 7.
      if (paused_) skipped_ += e.time - pausedAt_;
      paused_ = false;
      break;
  }
}

void Mixer::RenderUntil(double time) {
  // Whole frames are counted before doubling, so the size stays even: 1.5 s at 22050 Hz is 33075
  // frames, or 66150 floats.
  size_t until = static_cast<size_t>(std::max(0.0, time - skipped_) * rate_) * 2;
  if (paused_ || until <= out_.size()) return;
  size_t from = out_.size();
  out_.resize(until, 0);
  auto mix = [&](Playing& p) {
    // Equal-power pan, as OpenAL places a mono source on the half circle.
    float left = p.volume * std::sqrt(0.5f * (1 - p.pan)), right = p.volume * std::sqrt(0.5f * (1 + p.pan));
    // Clip samples to move per output frame: a 22050 Hz clip in a 44100 Hz mix moves 0.5, so each
    // sample is used twice.
    double step = static_cast<double>(p.clip->sampleRate) / rate_;
    size_t length = p.clip->samples.size();
    for (size_t i = from; i < until && length > 0; i += 2) {
      size_t at = static_cast<size_t>(p.position);
      if (at >= length) {
        if (!p.loop) break;
        // Subtracting the length instead of resetting to 0 keeps the fraction, so a resampled loop
        // does not drift.
        p.position -= static_cast<double>(length);
        at = static_cast<size_t>(p.position);
      }
      float s = p.clip->samples[at] / 32767.0f;
      out_[i] += s * left;
      out_[i + 1] += s * right;
      p.position += step;
    }
  };
  for (auto& [id, p] : voices_) mix(p);
  for (auto& p : oneShots_) mix(p);
  // Finished one-shots are dropped here, while a finished voice stays in the map, silent, until an
  // event replaces or erases it.
  std::erase_if(oneShots_, [](const Playing& p) { return p.position >= static_cast<double>(p.clip->samples.size()); });
}

double PeakDb(const std::vector<float>& samples) {
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  return peak > 0 ? 20 * std::log10(peak) : -std::numeric_limits<double>::infinity();
}

double LoudnessDb(const std::vector<float>& samples, int sampleRate, int channels) {
  // 50 ms at 22050 Hz is 1102 frames, so 2204 floats in stereo; a block never splits a frame.
  size_t block = std::max<size_t>(1, static_cast<size_t>(sampleRate / 20)) * static_cast<size_t>(channels);
  std::vector<double> powers;
  for (size_t at = 0; at < samples.size(); at += block) {
    size_t end = std::min(samples.size(), at + block);
    double sum = 0;
    for (size_t i = at; i < end; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    // Stereo: the power of both channels together, so a centred mono sound measures the same.
    powers.push_back(sum / static_cast<double>(end - at) * channels);
  }
  double loudest = powers.empty() ? 0 : *std::max_element(powers.begin(), powers.end());
  // Silence leaves before the logarithm. Past this point the loudest block passes its own gate, so
  // n is at least 1.
  if (loudest <= 0) return -std::numeric_limits<double>::infinity();
  double sum = 0;
  int n = 0;
  for (double p : powers)
    if (p >= loudest / 100) sum += p, ++n;
  return 10 * std::log10(sum / n);
}

std::vector<float> ToFloat(const Clip& clip) {
  std::vector<float> out(clip.samples.size());
  for (size_t i = 0; i < out.size(); ++i) out[i] = clip.samples[i] / 32767.0f;
  return out;
}

bool WriteWav(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate, int channels) {
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  // The size counts what follows this field: 4 bytes of "WAVE", 24 of format chunk, 8 of data
  // header, then the samples.
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(static_cast<uint16_t>(channels));
  u32(static_cast<uint32_t>(sampleRate));
  u32(static_cast<uint32_t>(sampleRate * channels * 2));
  u16(static_cast<uint16_t>(channels * 2));
  u16(16);
  out.write("data", 4);
  u32(bytes);
  for (float s : samples) {
    // A mix of several sounds can go past full scale; without the clamp the 16-bit value could
    // wrap round to the other sign.
    auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    u16(static_cast<uint16_t>(v));
  }
  return static_cast<bool>(out);
}

}  // namespace app::audio
