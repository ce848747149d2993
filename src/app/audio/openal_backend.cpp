/*
 * Plays the engine's audio events through OpenAL. Open synthesises the clips, opens the device and
 * uploads one buffer per clip; OnEvent then maps each event onto AL sources, which are made on a
 * voice's first Play and kept for reuse. context_ tells the rest whether sound is available: it is
 * set only once the device and context both work, and events, pausing and the destructor do
 * nothing without it. ReportLengths needs only the loaded clips, not a device.
 */
#include "app/audio/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace app::audio {
namespace {

// The data is uploaded as mono because OpenAL positions only mono buffers, and pan here is a
// position. The size is in bytes, two per sample.
unsigned MakeBuffer(const Clip& clip) {
  ALuint b = 0;
  alGenBuffers(1, &b);
  alBufferData(b, AL_FORMAT_MONO16, clip.samples.data(), static_cast<ALsizei>(clip.samples.size() * sizeof(int16_t)),
               clip.sampleRate);
  return b;
}

}  // namespace

OpenAlBackend::~OpenAlBackend() {
  if (!context_) return;
  // Sources go before buffers, since OpenAL refuses to delete a buffer still attached to a source.
  // All of it needs the context current, so the context is released and destroyed afterwards, and
  // the device closes last.
  for (auto& [id, s] : sources_) alDeleteSources(1, &s);
  for (unsigned s : oneShots_) alDeleteSources(1, &s);
  for (auto& [name, b] : buffers_) alDeleteBuffers(1, &b);
  if (fallback_) alDeleteBuffers(1, &fallback_);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(context_));
  alcCloseDevice(static_cast<ALCdevice*>(device_));
}

bool OpenAlBackend::Open(const std::filesystem::path& content) {
  // Loaded before the device is tried, so recipe problems are logged even on a machine without
  // sound.
  clips_ = LoadClips(content / "sounds.json");
  for (const auto& p : clips_.problems) engine::Log::Warning(p);
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    error_ = "no sound device";
    return false;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    error_ = "cannot start OpenAL";
    return false;
  }
  device_ = device;
  context_ = context;
  for (const auto& [name, clip] : clips_.clips) buffers_[name] = MakeBuffer(clip);
  fallback_ = MakeBuffer(FallbackClip(22050));
  alDistanceModel(AL_NONE);  // the engine sets each volume; OpenAL only pans
  oneShots_.resize(12);
  alGenSources(static_cast<ALsizei>(oneShots_.size()), oneShots_.data());
  return true;
}

void OpenAlBackend::ReportLengths(engine::Audio& audio) const {
  for (const auto& [name, clip] : clips_.clips) audio.SetClipLength(name, clip.seconds());
}

unsigned OpenAlBackend::BufferFor(const std::string& clip) {
  auto it = buffers_.find(clip);
  if (it != buffers_.end()) return it->second;
  engine::Log::Warning("no sound recipe \"" + clip + "\"; a blip plays instead");
  // Remembering the fallback under this name keeps the warning to one per missing clip.
  buffers_[clip] = fallback_;
  return fallback_;
}

void OpenAlBackend::OnEvent(const engine::AudioEvent& e) {
  if (!context_) return;
  auto place = [](unsigned s, float pan) {
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    // The point lies at distance 1 in front of the listener: pan 0.6 gives (0.6, 0, -0.8). The max
    // keeps a pan beyond 1 from taking the root of a negative number.
    alSource3f(s, AL_POSITION, pan, 0, -std::sqrt(std::max(0.0f, 1 - pan * pan)));
  };
  switch (e.kind) {
    case engine::AudioEvent::Kind::Play: {
      unsigned& s = sources_[{e.source, e.voice}];
      if (!s) alGenSources(1, &s);
      // OpenAL does not let a playing source change its buffer, so the reused source is stopped
      // first.
      alSourceStop(s);
      alSourcei(s, AL_BUFFER, static_cast<ALint>(BufferFor(e.clip)));
      alSourcei(s, AL_LOOPING, e.loop ? AL_TRUE : AL_FALSE);
      alSourcef(s, AL_GAIN, e.volume);
      place(s, e.pan);
      alSourcePlay(s);
      break;
    }
    case engine::AudioEvent::Kind::Stop: {
      auto it = sources_.find({e.source, e.voice});
      if (it != sources_.end()) alSourceStop(it->second);
      break;
    }
    case engine::AudioEvent::Kind::Set: {
      auto it = sources_.find({e.source, e.voice});
      if (it == sources_.end()) break;
      alSourcef(it->second, AL_GAIN, e.volume);
      place(it->second, e.pan);
      break;
    }
    case engine::AudioEvent::Kind::OneShot: {
      // The pool is used in turn: with 12 sources, a thirteenth one-shot cuts off the first if
      // that is still sounding.
      unsigned s = oneShots_[nextOneShot_++ % oneShots_.size()];
      alSourceStop(s);
      alSourcei(s, AL_BUFFER, static_cast<ALint>(BufferFor(e.clip)));
      alSourcei(s, AL_LOOPING, AL_FALSE);
      alSourcef(s, AL_GAIN, e.volume);
      place(s, e.pan);
      alSourcePlay(s);
      break;
    }
    case engine::AudioEvent::Kind::Pause: SetPaused(true); break;
    case engine::AudioEvent::Kind::Resume: SetPaused(false); break;
  }
}

void OpenAlBackend::SetPaused(bool paused) {
  if (!context_) return;
  std::vector<unsigned> all = oneShots_;
  for (auto& [id, s] : sources_) all.push_back(s);
  if (paused)
    alSourcePausev(static_cast<ALsizei>(all.size()), all.data());
  else
    for (unsigned s : all) {
      ALint state = 0;
      alGetSourcei(s, AL_SOURCE_STATE, &state);
      // Only sources that were held are started again; playing a finished one would sound it from
      // its beginning.
      if (state == AL_PAUSED) alSourcePlay(s);
    }
}

}  // namespace app::audio
