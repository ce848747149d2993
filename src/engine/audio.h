#pragma once
// Audio model: sources say what plays; a backend makes it heard (OpenAL in the app). Headless
// the world keeps the recent events, so a dump can list the sounds played in order.
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"

namespace engine {

struct AudioEvent {
  enum class Kind { Play, Stop, OneShot };
  Kind kind = Kind::Play;
  uint64_t source = 0;  // the AudioSource's creation index
  std::string clip;     // clips are known by name
  float volume = 1;     // final volume (source volume × one-shot scale)
  bool loop = false;
  double time = 0;  // world time of the event
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void OnEvent(const AudioEvent& event) = 0;
};

// The world's audio state: clip lengths, the backend, and a bounded history of events.
class Audio {
 public:
  static constexpr size_t kHistoryLimit = 4096;

  // nullptr: headless (events are only recorded). The backend must outlive its use.
  void SetBackend(AudioBackend* backend) { backend_ = backend; }
  AudioBackend* backend() const { return backend_; }
  void SetClipLength(std::string clip, float seconds) { clipLengths_[std::move(clip)] = seconds; }
  // 0 for a clip whose length is unknown.
  float ClipLength(std::string_view clip) const;

  void Emit(AudioEvent event);
  const std::deque<AudioEvent>& history() const { return history_; }
  // Clip names of Play and OneShot events, oldest first.
  std::vector<std::string> ClipsPlayed() const;
  void ClearHistory() { history_.clear(); }

 private:
  AudioBackend* backend_ = nullptr;
  std::map<std::string, float, std::less<>> clipLengths_;
  std::deque<AudioEvent> history_;
};

class AudioSource : public Behaviour<AudioSource> {
 public:
  std::string clip;
  bool loop = false;
  float volume = 1;
  bool playOnAwake = false;

  void Play();
  void Stop();
  void PlayOneShot(std::string_view oneShotClip, float volumeScale = 1);
  // A looping source plays until stopped; a one-off play ends after the clip's length (a clip
  // of unknown length counts as playing until stopped).
  bool isPlaying() const;

  void Awake() override;
  void OnDisable() override;
  void Reflect(Reflector& r) override;

 private:
  bool playing_ = false;
  double startedAt_ = 0;
};

}  // namespace engine
