#include "engine/audio.h"

#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/world.h"

namespace engine {

float Audio::ClipLength(std::string_view clip) const {
  auto it = clipLengths_.find(clip);
  return it == clipLengths_.end() ? 0 : it->second;
}

void Audio::Emit(AudioEvent event) {
  if (backend_) backend_->OnEvent(event);
  history_.push_back(std::move(event));
  if (history_.size() > kHistoryLimit) history_.pop_front();
}

std::vector<std::string> Audio::ClipsPlayed() const {
  std::vector<std::string> clips;
  for (const auto& e : history_)
    if (e.kind != AudioEvent::Kind::Stop) clips.push_back(e.clip);
  return clips;
}

void AudioSource::Play() {
  World* w = world();
  if (!w || clip.empty()) return;
  playing_ = true;
  startedAt_ = w->time().time;
  w->audio().Emit({AudioEvent::Kind::Play, creationIndex(), clip, volume, loop, w->time().time});
}

void AudioSource::Stop() {
  World* w = world();
  if (!w || !playing_) return;
  playing_ = false;
  w->audio().Emit({AudioEvent::Kind::Stop, creationIndex(), clip, volume, loop, w->time().time});
}

void AudioSource::PlayOneShot(std::string_view oneShotClip, float volumeScale) {
  World* w = world();
  if (!w || oneShotClip.empty()) return;
  w->audio().Emit({AudioEvent::Kind::OneShot, creationIndex(), std::string(oneShotClip), volume * volumeScale, false,
                   w->time().time});
}

bool AudioSource::isPlaying() const {
  if (!playing_) return false;
  if (loop) return true;
  World* w = world();
  float length = w ? w->audio().ClipLength(clip) : 0;
  return length <= 0 || w->time().time - startedAt_ < length;
}

void AudioSource::Awake() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Reflect(Reflector& r) {
  r.Field("clip", clip);
  r.Field("loop", loop);
  r.Field("volume", volume);
  r.Field("playOnAwake", playOnAwake);
}

}  // namespace engine
