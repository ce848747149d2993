#pragma once
// The engine's audio events made audible with OpenAL: each voice of an AudioSource gets an
// AL source, one-shots share a small pool, clips are the synthesised buffers. Pan is a
// position on a half circle in front of the listener, without distance fall-off (the engine
// already scaled the volume by the view). Without a sound device it stays silent and the game
// runs on.
#include <cstdint>
#include <filesystem>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "app/audio/synth.h"
#include "engine/audio.h"

namespace app::audio {

class OpenAlBackend : public engine::AudioBackend {
 public:
  OpenAlBackend() = default;
  ~OpenAlBackend() override;
  // False when no device opens (the reason in error()).
  bool Open(const std::filesystem::path& content);
  const std::string& error() const { return error_; }
  // Tells the world each clip's length, so one-off plays end when their sound does.
  void ReportLengths(engine::Audio& audio) const;
  void OnEvent(const engine::AudioEvent& event) override;
  // Holds everything while the application is paused (the engine's Pause / Resume events).
  void SetPaused(bool paused);
  size_t clipCount() const { return buffers_.size(); }

 private:
  unsigned BufferFor(const std::string& clip);
  void* device_ = nullptr;
  void* context_ = nullptr;
  std::string error_;
  ClipSet clips_;
  std::map<std::string, unsigned, std::less<>> buffers_;
  std::map<std::pair<uint64_t, int>, unsigned> sources_;  // (AudioSource creation index, voice) -> AL source
  std::vector<unsigned> oneShots_;
  size_t nextOneShot_ = 0;
  unsigned fallback_ = 0;
};

}  // namespace app::audio
