/*
 * Turns the engine's events into OpenAL calls while the clips are still being made. Open sets up
 * the device, the context, the clip maker and the one-shot pool, and has to succeed before
 * anything sounds. OnEvent starts a play at once if its clip can be had, else parks the event in a
 * waiting list. Pump or MakeAllNow then gets clips made and calls Load, which fills the buffers
 * and hands parked events to Start, the step both paths share.
 */
#include "app/audio/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>

#include "engine/log.h"

// From OpenAL Soft's extensions (both OpenAL Soft and the browser's OpenAL read it).
#ifndef ALC_HRTF_SOFT
#define ALC_HRTF_SOFT 0x1992
#endif

namespace app::audio {
namespace {

// alBufferData copies the samples, so the clip may go once this returns; the caller owns the
// buffer name.
unsigned MakeBuffer(const Clip& clip) {
  ALuint b = 0;
  alGenBuffers(1, &b);
  alBufferData(b, AL_FORMAT_MONO16, clip.samples.data(), static_cast<ALsizei>(clip.samples.size() * sizeof(int16_t)),
               clip.sampleRate);
  return b;
}

// The rate the clips are made at: the device's own when it is one of the two usual ones (no
// resampling on the way out), else the default and OpenAL resamples.
int ClipRate(int deviceRate) { return deviceRate == 44100 || deviceRate == 48000 ? deviceRate : kDefaultSampleRate; }

}  // namespace

OpenAlBackend::~OpenAlBackend() {
  maker_.reset();  // the thread stops before the device goes
  if (!context_) return;
  // Sources go before buffers, because OpenAL refuses to delete a buffer that a source still
  // holds.
  for (auto& [id, s] : sources_) alDeleteSources(1, &s);
  for (unsigned s : oneShots_) alDeleteSources(1, &s);
  // Several unknown names can share the fallback buffer, so it is skipped here and deleted once
  // below.
  for (auto& [name, b] : buffers_)
    if (b != fallback_) alDeleteBuffers(1, &b);
  if (fallback_) alDeleteBuffers(1, &fallback_);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(context_));
  alcCloseDevice(static_cast<ALCdevice*>(device_));
}

bool OpenAlBackend::Open(const std::filesystem::path& content) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    error_ = "no sound device";
    return false;
  }
  // 48 kHz, and plain stereo panning rather than a head model: the game pans by the screen.
  const ALCint attributes[] = {ALC_FREQUENCY, kDefaultSampleRate, ALC_HRTF_SOFT, ALC_FALSE, 0};
  ALCcontext* context = alcCreateContext(device, attributes);
  if (!context) context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    error_ = "cannot start OpenAL";
    return false;
  }
  // Set only once the context is current, so a non-null context_ means OpenAL calls can be made.
  device_ = device;
  context_ = context;
  // The requested frequency is only a hint, so the rate actually granted is read back.
  ALCint deviceRate = 0;
  alcGetIntegerv(device, ALC_FREQUENCY, 1, &deviceRate);
  rate_ = ClipRate(deviceRate);
  Recipes recipes = ReadRecipes(content / "sounds.json");
  for (const auto& p : recipes.problems) engine::Log::Warning(p);
  maker_ = std::make_unique<ClipMaker>(std::move(recipes), rate_);
  alDistanceModel(AL_NONE);  // the engine sets each volume; OpenAL only pans
  oneShots_.resize(12);
  alGenSources(static_cast<ALsizei>(oneShots_.size()), oneShots_.data());
  return true;
}

void OpenAlBackend::Load(engine::Audio* audio) {
  if (!maker_ || madeAll_) return;
  for (ClipMaker::Made& made : maker_->TakeMade()) {
    for (const auto& p : made.problems) engine::Log::Warning(p);
    // The buffer must be in the map before the waiting plays start, since Start finds it by name
    // and would otherwise use the blip.
    buffers_[made.name] = MakeBuffer(made.clip);
    lengths_[made.name] = made.clip.seconds();
    if (audio) audio->SetClipLength(made.name, made.clip.seconds());
    // What waited for this clip starts now, as it was last asked for.
    for (auto it = waitingVoices_.begin(); it != waitingVoices_.end();) {
      if (it->second.clip != made.name) {
        ++it;
        continue;
      }
      Start(it->second);
      it = waitingVoices_.erase(it);
    }
    for (auto it = waitingOneShots_.begin(); it != waitingOneShots_.end();) {
      if (it->clip != made.name) {
        ++it;
        continue;
      }
      Start(*it);
      it = waitingOneShots_.erase(it);
    }
  }
  madeAll_ = maker_->finished();
}

void OpenAlBackend::Pump(engine::Audio& audio, double sliceMs) {
  if (!maker_) return;
  if (!making_) {
    making_ = true;
    maker_->StartThread();
  }
  maker_->MakeFor(sliceMs);  // nothing when a thread makes them
  Load(&audio);
}

void OpenAlBackend::MakeAllNow(engine::Audio* audio) {
  if (!maker_) return;
  // Keeps a later Pump from starting the thread.
  making_ = true;
  maker_->WaitUntilMade();
  Load(audio);
}

void OpenAlBackend::ReportLengths(engine::Audio& audio) const {
  for (const auto& [name, seconds] : lengths_) audio.SetClipLength(name, seconds);
}

// True means "start it now", also for a name without a recipe: that clip will never arrive, so
// waiting would be endless, and BufferFor gives the blip. False implies maker_ exists, which
// OnEvent relies on when it calls Prefer.
bool OpenAlBackend::Ready(const std::string& clip) const {
  return madeAll_ || buffers_.count(clip) > 0 || !maker_ || !maker_->Knows(clip);
}

unsigned OpenAlBackend::BufferFor(const std::string& clip) {
  auto it = buffers_.find(clip);
  if (it != buffers_.end()) return it->second;
  engine::Log::Warning("no sound recipe \"" + clip + "\"; a blip plays instead");
  if (!fallback_) fallback_ = MakeBuffer(FallbackClip(rate_ > 0 ? rate_ : kDefaultSampleRate));
  // Remembered under the missing name, so the warning comes once per name.
  buffers_[clip] = fallback_;
  return fallback_;
}

namespace {

// Keeps the source at distance 1 from the listener: pan 0 gives (0, 0, -1), pan 0.6 gives (0.6, 0,
// -0.8). The max stops a pan beyond 1 from taking the root of a negative number.
void Place(unsigned s, float pan) {
  alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(s, AL_POSITION, pan, 0, -std::sqrt(std::max(0.0f, 1 - pan * pan)));
}

}  // namespace

void OpenAlBackend::Start(const engine::AudioEvent& e) {
  unsigned s = 0;
  if (e.kind == engine::AudioEvent::Kind::Play) {
    // A new map entry is 0, which means no source yet; once generated, the source is reused by
    // later plays of this voice.
    unsigned& voice = sources_[{e.source, e.voice}];
    if (!voice) alGenSources(1, &voice);
    s = voice;
  } else {
    // Round robin: with 12 sources, the 13th one-shot takes the first source again and cuts off
    // whatever it still plays.
    s = oneShots_[nextOneShot_++ % oneShots_.size()];
  }
  // The buffer of a playing or paused source cannot be changed, so it is stopped first.
  alSourceStop(s);
  alSourcei(s, AL_BUFFER, static_cast<ALint>(BufferFor(e.clip)));
  alSourcei(s, AL_LOOPING, e.kind == engine::AudioEvent::Kind::Play && e.loop ? AL_TRUE : AL_FALSE);
  alSourcef(s, AL_GAIN, e.volume);
  Place(s, e.pan);
  alSourcePlay(s);
  if (paused_) alSourcePause(s);  // made while the game is away: it goes on at the resume
}

void OpenAlBackend::OnEvent(const engine::AudioEvent& e) {
  if (!context_) return;
  const std::pair<uint64_t, int> key{e.source, e.voice};
  switch (e.kind) {
    case engine::AudioEvent::Kind::Play: {
      if (!Ready(e.clip)) {
        // Whatever the voice played before gives way now; this clip starts once it is made.
        if (auto it = sources_.find(key); it != sources_.end()) alSourceStop(it->second);
        waitingVoices_[key] = e;
        maker_->Prefer(e.clip);
        break;
      }
      // Drops an older wish of this voice, which would otherwise cut in over this clip once made.
      waitingVoices_.erase(key);
      Start(e);
      break;
    }
    case engine::AudioEvent::Kind::Stop: {
      // Without this, a sound stopped while waiting would still start when its clip is loaded.
      waitingVoices_.erase(key);
      auto it = sources_.find(key);
      if (it != sources_.end()) alSourceStop(it->second);
      break;
    }
    case engine::AudioEvent::Kind::Set: {
      // Goes into the parked event, so the clip starts with the latest volume and pan.
      if (auto waiting = waitingVoices_.find(key); waiting != waitingVoices_.end()) {
        waiting->second.volume = e.volume;
        waiting->second.pan = e.pan;
        break;
      }
      auto it = sources_.find(key);
      if (it == sources_.end()) break;
      alSourcef(it->second, AL_GAIN, e.volume);
      Place(it->second, e.pan);
      break;
    }
    case engine::AudioEvent::Kind::OneShot: {
      if (!Ready(e.clip)) {
        auto same = std::find_if(waitingOneShots_.begin(), waitingOneShots_.end(),
                                 [&](const engine::AudioEvent& w) { return w.clip == e.clip; });
        // The first request is kept with its volume and pan; repeats are dropped.
        if (same == waitingOneShots_.end()) waitingOneShots_.push_back(e);
        maker_->Prefer(e.clip);
        break;
      }
      Start(e);
      break;
    }
    case engine::AudioEvent::Kind::Pause: SetPaused(true); break;
    case engine::AudioEvent::Kind::Resume: SetPaused(false); break;
  }
}

void OpenAlBackend::SetPaused(bool paused) {
  if (!context_) return;
  paused_ = paused;
  // Idle sources can be included: pausing affects only those that are playing.
  std::vector<unsigned> all = oneShots_;
  for (auto& [id, s] : sources_) all.push_back(s);
  if (paused)
    alSourcePausev(static_cast<ALsizei>(all.size()), all.data());
  else
    for (unsigned s : all) {
      ALint state = 0;
      alGetSourcei(s, AL_SOURCE_STATE, &state);
      // Only held sources go on; playing a finished or stopped one would start it again from the
      // beginning.
      if (state == AL_PAUSED) alSourcePlay(s);
    }
}

}  // namespace app::audio
