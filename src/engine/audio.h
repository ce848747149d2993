#pragma once
// Audio model: sources say what plays; a backend makes it heard (OpenAL in the app, the
// offline mixer for `firetown sounds`). Headless the world keeps the recent events, so a dump
// can list the sounds played in order.
//
// A source's volume is what the content and the game set, times a fade the game may run
// (FadeTo, CrossFade), times, for a `spatial` source, how well the main camera sees it: full
// in the middle of the view, half at its edge, silent a little beyond, and quieter as the
// camera zooms out (ZoomHearing). Spatial sources pan with their place across the view. Changes of what is heard reach the backend as Set events
// from the late-update step; the history keeps only plays, stops and one-shots.
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/reflect.h"

namespace engine {

// What a sound is, for the recorder and the mix: effects are one-shots and short plays,
// music the background tune, ambience the loops of the town (sirens, fires, the street).
enum class AudioBus { effects, music, ambience };

struct AudioEvent {
  // Set: a playing voice's volume or pan changed. Pause / Resume: the application lost or
  // regained focus; everything that sounds holds (source 0).
  enum class Kind { Play, Stop, OneShot, Set, Pause, Resume };
  Kind kind = Kind::Play;
  uint64_t source = 0;  // the AudioSource's creation index
  std::string clip;     // clips are known by name
  float volume = 1;     // final volume (source volume × fade × view × one-shot scale)
  bool loop = false;
  double time = 0;  // world time of the event
  int voice = 0;    // a source has two voices, so a cross-fade can sound both clips at once
  float pan = 0;    // -1 left … 1 right
  AudioBus bus = AudioBus::effects;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void OnEvent(const AudioEvent& event) = 0;
};

// How world sounds fall away as the camera zooms out (its orthographic size grows): full up
// to `nearSize`, `farGain` at `farSize` and beyond, the level gliding in decibels between.
// A farSize not above nearSize keeps every zoom at full.
struct ZoomHearing {
  float nearSize = 0, farSize = 0, farGain = 1;
  float GainAt(float size) const;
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
  // Plays, stops and one-shots, oldest first.
  const std::deque<AudioEvent>& history() const { return history_; }
  // Clip names of Play and OneShot events of effects and music, oldest first.
  std::vector<std::string> ClipsPlayed() const;
  void ClearHistory() { history_.clear(); }
  void SetZoomHearing(const ZoomHearing& hearing) { zoomHearing_ = hearing; }
  const ZoomHearing& zoomHearing() const { return zoomHearing_; }
  // The application's focus: every sound holds while paused (World::ApplicationPause).
  void SetPaused(bool paused, double time);
  bool paused() const { return paused_; }

 private:
  AudioBackend* backend_ = nullptr;
  std::map<std::string, float, std::less<>> clipLengths_;
  std::deque<AudioEvent> history_;
  bool paused_ = false;
  ZoomHearing zoomHearing_;
};

class AudioSource : public Behaviour<AudioSource> {
 public:
  using WorldListed = AudioSource;  // a sound device that opens late asks what plays (ResendPlaying)
  std::string clip;
  bool loop = false;
  float volume = 1;
  bool playOnAwake = false;
  AudioBus bus = AudioBus::effects;
  bool spatial = false;  // heard by where the camera sees it

  void Play();
  void Stop();
  void PlayOneShot(std::string_view oneShotClip, float volumeScale = 1);
  // A looping source plays until stopped; a one-off play ends after the clip's length (a clip
  // of unknown length counts as playing until stopped).
  bool isPlaying() const;
  // The fade's level moves from where it is to `level` over `seconds` (0: at once).
  void FadeTo(float level, float seconds);
  // Plays `next` in place of the clip playing now: the new clip fades in on the other voice
  // while the old one fades out and stops. Not playing, or the same clip: a plain Play.
  void CrossFade(const std::string& next, float seconds);
  // Volume × fade × view, as the backend was last told.
  float heardVolume() const { return sentVolume_; }
  float fadeLevel() const { return fade_; }
  // Tells a backend that came after the play what this source sounds now (nothing when it
  // is silent); the world's history is left as it is.
  void Resend(AudioBackend& backend) const;
  // How a spatial source at this world point is heard from the main camera: gain 0..1, pan.
  static void ViewGain(const World& world, Vec3 position, float& gain, float& pan);

  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;
  // The application ends: nothing it played goes on sounding (a restart is a new launch).
  void OnApplicationQuit() override { Stop(); }
  void Reflect(Reflector& r) override;

 private:
  AudioEvent Event(AudioEvent::Kind kind, std::string eventClip, float eventVolume) const;
  void UpdateView();
  bool playing_ = false;
  double startedAt_ = 0;
  int voice_ = 0;
  float fade_ = 1, fadeFrom_ = 1, fadeTarget_ = 1, fadeSeconds_ = 0, fadeElapsed_ = 0;
  // The voice fading out under a cross-fade, -1 when none.
  int outgoing_ = -1;
  std::string outgoingClip_;
  float outgoingFrom_ = 0, outgoingSeconds_ = 0, outgoingElapsed_ = 0, sentOutgoing_ = 0;
  float viewGain_ = 1, pan_ = 0;
  float sentVolume_ = 0, sentPan_ = 0;
};

// A sound device opened after the world started (a page opens its sound after the first
// frame): every enabled source that is playing starts again on it, as it sounds now.
void ResendPlaying(World& world, AudioBackend& backend);

}  // namespace engine

template <>
struct engine::EnumNames<engine::AudioBus> {
  static constexpr std::string_view names[] = {"effects", "music", "ambience"};
};
