/*
 * Turns the state of audio sources into events for a backend and a bounded history. A source
 * computes its volume from its own setting, its fade and its view gain, and passes events to
 * Audio::Emit, which serves the backend first and then records. LateUpdate moves the fades and
 * compares the result with sentVolume_ and sentPan_, the values last reported, so small changes
 * wait until they add up. A cross-fade uses both voices: voice_ carries the new clip and outgoing_
 * the old one.
 */
#include "engine/audio.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/world.h"

namespace engine {
namespace {

// Backends are told of a change once it is big enough to hear.
constexpr float kVolumeStep = 0.01f, kPanStep = 0.02f;

// Set events can come every frame during a fade; recording them would push the plays out of the
// limited history.
bool Recorded(AudioEvent::Kind kind) {
  return kind == AudioEvent::Kind::Play || kind == AudioEvent::Kind::Stop || kind == AudioEvent::Kind::OneShot;
}

}  // namespace

float ZoomHearing::GainAt(float size) const {
  if (farSize <= nearSize || size <= nearSize) return 1;
  float along = std::min(1.0f, (size - nearSize) / (farSize - nearSize));
  // Equal steps in size multiply the gain by equal factors. With nearSize 5, farSize 15 and
  // farGain 0.25, size 10 is halfway along and gives 0.5.
  return std::pow(std::clamp(farGain, 0.0f, 1.0f), along);
}

float Audio::ClipLength(std::string_view clip) const {
  auto it = clipLengths_.find(clip);
  return it == clipLengths_.end() ? 0 : it->second;
}

void Audio::Emit(AudioEvent event) {
  if (backend_) backend_->OnEvent(event);
  if (!Recorded(event.kind)) return;
  // The event is moved away here, so the backend has to be called before this.
  history_.push_back(std::move(event));
  if (history_.size() > kHistoryLimit) history_.pop_front();
}

std::vector<std::string> Audio::ClipsPlayed() const {
  std::vector<std::string> clips;
  for (const auto& e : history_)
    if (e.kind != AudioEvent::Kind::Stop && e.bus != AudioBus::ambience) clips.push_back(e.clip);
  return clips;
}

void Audio::SetPaused(bool paused, double time) {
  if (paused == paused_) return;
  paused_ = paused;
  AudioEvent e;
  e.kind = paused ? AudioEvent::Kind::Pause : AudioEvent::Kind::Resume;
  e.time = time;
  Emit(e);
}

void AudioSource::ViewGain(const World& world, Vec3 position, float& gain, float& pan) {
  gain = 1;
  pan = 0;
  const Camera* camera = world.mainCamera();
  if (!camera) return;
  Vec3 v = camera->WorldToViewportPoint(position);
  // 0 in the middle of the view, 0.5 at its edge.
  float off = std::max(std::fabs(v.x - 0.5f), std::fabs(v.y - 0.5f));
  // Full up to 0.3 from the middle, silent from 0.7. A point at x 0.9, y 0.5 is 0.4 off: gain 0.75
  // before zoom, pan 0.56.
  gain = std::clamp(1 - (off - 0.3f) / 0.4f, 0.0f, 1.0f);
  pan = std::clamp((v.x - 0.5f) * 1.4f, -1.0f, 1.0f);
  gain *= world.audio().zoomHearing().GainAt(camera->orthographicSize);
}

// Fills in the current voice_ and pan_, so callers run UpdateView first where the pan matters, and
// replace the voice when they mean the outgoing clip.
AudioEvent AudioSource::Event(AudioEvent::Kind kind, std::string eventClip, float eventVolume) const {
  AudioEvent e;
  e.kind = kind;
  e.source = creationIndex();
  e.clip = std::move(eventClip);
  e.volume = eventVolume;
  e.loop = loop;
  e.voice = voice_;
  e.pan = pan_;
  e.bus = bus;
  const World* w = world();
  e.time = w ? w->time().time : 0;
  return e;
}

void AudioSource::UpdateView() {
  viewGain_ = 1;
  pan_ = 0;
  if (spatial && world()) ViewGain(*world(), object()->position(), viewGain_, pan_);
}

void AudioSource::Play() {
  World* w = world();
  if (!w || clip.empty()) return;
  if (outgoing_ >= 0) {  // a cross-fade cut short: the old clip stops now
    AudioEvent stop = Event(AudioEvent::Kind::Stop, outgoingClip_, 0);
    stop.voice = outgoing_;
    outgoing_ = -1;
    w->audio().Emit(stop);
  }
  UpdateView();
  playing_ = true;
  startedAt_ = w->time().time;
  sentVolume_ = volume * fade_ * viewGain_;
  sentPan_ = pan_;
  w->audio().Emit(Event(AudioEvent::Kind::Play, clip, sentVolume_));
}

void AudioSource::Stop() {
  World* w = world();
  if (!w) return;
  if (outgoing_ >= 0) {
    AudioEvent stop = Event(AudioEvent::Kind::Stop, outgoingClip_, 0);
    stop.voice = outgoing_;
    outgoing_ = -1;
    w->audio().Emit(stop);
  }
  if (!playing_) return;
  // Only Stop clears this flag. A one-off that has run its length still has it set, so stopping it
  // then still emits a Stop.
  playing_ = false;
  w->audio().Emit(Event(AudioEvent::Kind::Stop, clip, volume));
}

void AudioSource::PlayOneShot(std::string_view oneShotClip, float volumeScale) {
  World* w = world();
  if (!w || oneShotClip.empty()) return;
  UpdateView();
  AudioEvent e = Event(AudioEvent::Kind::OneShot, std::string(oneShotClip), volume * volumeScale * viewGain_);
  // Event copies the source's loop flag, which must not apply to a one-shot. playing_ and
  // sentVolume_ stay untouched, so isPlaying and LateUpdate take no notice of it.
  e.loop = false;
  w->audio().Emit(e);
}

bool AudioSource::isPlaying() const {
  if (!playing_) return false;
  if (loop) return true;
  World* w = world();
  float length = w ? w->audio().ClipLength(clip) : 0;
  return length <= 0 || w->time().time - startedAt_ < length;
}

void AudioSource::FadeTo(float level, float seconds) {
  level = std::clamp(level, 0.0f, 1.0f);
  // Starting from the present level lets a fade be redirected midway without a jump.
  fadeFrom_ = fade_;
  fadeTarget_ = level;
  fadeSeconds_ = std::max(0.0f, seconds);
  fadeElapsed_ = 0;
  if (fadeSeconds_ == 0) fade_ = level;
}

void AudioSource::CrossFade(const std::string& next, float seconds) {
  World* w = world();
  // With nothing to fade between, the clip is swapped and played at once; if it is the one already
  // playing, it simply carries on.
  if (!w || !playing_ || next == clip || seconds <= 0 || !loop) {
    bool same = playing_ && next == clip;
    clip = next;
    if (!same) Play();
    return;
  }
  // The oldest clip holds the very voice that the new one is about to take.
  if (outgoing_ >= 0) {  // a third tune before the last fade ended: the oldest goes now
    AudioEvent stop = Event(AudioEvent::Kind::Stop, outgoingClip_, 0);
    stop.voice = outgoing_;
    w->audio().Emit(stop);
  }
  outgoing_ = voice_;
  outgoingClip_ = clip;
  // Fades from the volume last reported, so the old clip does not jump: from 0.8 over 2 s, it is
  // at 0.6 after 0.5 s.
  outgoingFrom_ = sentVolume_;
  sentOutgoing_ = sentVolume_;
  outgoingSeconds_ = seconds;
  outgoingElapsed_ = 0;
  voice_ = 1 - voice_;
  clip = next;
  float level = fade_;
  fade_ = 0;
  UpdateView();
  playing_ = true;
  startedAt_ = w->time().time;
  sentVolume_ = 0;
  sentPan_ = pan_;
  w->audio().Emit(Event(AudioEvent::Kind::Play, clip, 0));
  // Must follow the reset of fade_ to 0, which FadeTo takes as its start; the new clip climbs to
  // the level the source had before.
  FadeTo(level, seconds);
}

void AudioSource::LateUpdate() {
  World* w = world();
  if (!w) return;
  float dt = w->time().unscaledDeltaTime;  // fades keep their pace under a speed-up
  if (fade_ != fadeTarget_) {
    fadeElapsed_ += dt;
    float k = fadeSeconds_ > 0 ? std::min(1.0f, fadeElapsed_ / fadeSeconds_) : 1;
    fade_ = fadeFrom_ + (fadeTarget_ - fadeFrom_) * k;
  }
  if (outgoing_ >= 0) {
    outgoingElapsed_ += dt;
    float k = std::min(1.0f, outgoingElapsed_ / outgoingSeconds_);
    AudioEvent e = Event(AudioEvent::Kind::Set, outgoingClip_, outgoingFrom_ * (1 - k));
    e.voice = outgoing_;
    // The last step goes out as a Stop instead of a Set, which frees the voice. CrossFade admits
    // only positive seconds, so the division above is sound.
    if (k >= 1) {
      e.kind = AudioEvent::Kind::Stop;
      outgoing_ = -1;
      w->audio().Emit(e);
    } else if (std::fabs(e.volume - sentOutgoing_) >= kVolumeStep) {
      sentOutgoing_ = e.volume;
      w->audio().Emit(e);
    }
  }
  if (!playing_) return;
  UpdateView();
  float heard = volume * fade_ * viewGain_;
  // A drop to zero from below kVolumeStep, say from 0.005, would otherwise go unreported and leave
  // a faint sound.
  bool silentNow = heard == 0 && sentVolume_ != 0;
  if (std::fabs(heard - sentVolume_) >= kVolumeStep || silentNow || std::fabs(pan_ - sentPan_) >= kPanStep) {
    sentVolume_ = heard;
    sentPan_ = pan_;
    w->audio().Emit(Event(AudioEvent::Kind::Set, clip, heard));
  }
}

void AudioSource::Resend(AudioBackend& backend) const {
  if (!isPlaying()) return;
  AudioEvent e = Event(AudioEvent::Kind::Play, clip, sentVolume_);
  // Sends the values LateUpdate compares against, so its next Set is measured from what this
  // backend was told.
  e.pan = sentPan_;
  backend.OnEvent(e);
}

void ResendPlaying(World& world, AudioBackend& backend) {
  for (AudioSource* source : world.Enabled<AudioSource>()) source->Resend(backend);
}

void AudioSource::Awake() {
  if (playOnAwake) Play();
}

// Enabling the source again does not resume it: playOnAwake is read in Awake, which runs once.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::Reflect(Reflector& r) {
  r.Field("clip", clip);
  r.Field("loop", loop);
  r.Field("volume", volume);
  r.Field("playOnAwake", playOnAwake);
  r.Field("bus", bus);
  r.Field("spatial", spatial);
}

}  // namespace engine
