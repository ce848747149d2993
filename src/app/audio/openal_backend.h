#pragma once
// The engine's audio events made audible with OpenAL: each voice of an AudioSource gets an
// AL source, one-shots share a small pool, clips are the synthesised buffers. Pan is a
// position on a half circle in front of the listener, without distance fall-off (the engine
// already scaled the volume by the view). Without a sound device it stays silent and the game
// runs on.
//
// The device opens first, at 48 kHz stereo (44.1 kHz when the device will have no other);
// the clips are made at the device's rate after the first frame is drawn (Pump), on a thread
// natively and in slices between frames in the browser. A play that comes before its clip is
// made starts when the clip is ready; with no device nothing is made at all.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/audio/clip_maker.h"
#include "app/audio/synth.h"
#include "engine/audio.h"

namespace app::audio {

class OpenAlBackend : public engine::AudioBackend {
 public:
  OpenAlBackend() = default;
  ~OpenAlBackend() override;
  // Opens the device and reads the recipes; false when no device opens (the reason in error()).
  bool Open(const std::filesystem::path& content);
  const std::string& error() const { return error_; }
  // The rate the clips are made at: the device's (48 or 44.1 kHz), once open.
  int sampleRate() const { return rate_; }
  // Once per frame, after it is drawn: the first call starts making the clips; every call
  // loads the clips made since, tells `audio` their lengths (so one-off plays end when their
  // sound does) and starts the plays that were waiting for them. `sliceMs`: the time this
  // call may spend making clips itself when there is no thread for it.
  void Pump(engine::Audio& audio, double sliceMs = 4);
  // Tells the world the length of each clip ready so far (a new world after a restart).
  void ReportLengths(engine::Audio& audio) const;
  // Makes and loads every clip now (tests).
  void MakeAllNow(engine::Audio* audio = nullptr);
  void OnEvent(const engine::AudioEvent& event) override;
  // Holds everything while the application is paused (the engine's Pause / Resume events).
  void SetPaused(bool paused);
  // Clips loaded into buffers so far; every recipe's once `ready()`.
  size_t clipCount() const { return lengths_.size(); }
  bool ready() const { return maker_ == nullptr || madeAll_; }

 private:
  unsigned BufferFor(const std::string& clip);
  // False while the clip's recipe is still being made.
  bool Ready(const std::string& clip) const;
  void Start(const engine::AudioEvent& event);
  void Load(engine::Audio* audio);
  void* device_ = nullptr;
  void* context_ = nullptr;
  std::string error_;
  int rate_ = 0;
  std::unique_ptr<ClipMaker> maker_;
  bool making_ = false, madeAll_ = false;
  std::map<std::string, unsigned, std::less<>> buffers_;
  std::map<std::string, float, std::less<>> lengths_;
  std::map<std::pair<uint64_t, int>, unsigned> sources_;  // (AudioSource creation index, voice) -> AL source
  std::vector<unsigned> oneShots_;
  size_t nextOneShot_ = 0;
  unsigned fallback_ = 0;
  // Plays asked for before their clip was made: the voice's latest wish, and one-shots (one
  // per clip: taps while loading sound once).
  std::map<std::pair<uint64_t, int>, engine::AudioEvent> waitingVoices_;
  std::vector<engine::AudioEvent> waitingOneShots_;
  bool paused_ = false;
};

}  // namespace app::audio
