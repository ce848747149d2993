#pragma once
// One run of the game against one save: the world, the saved-state store, the analytics
// sinks and the clock, and the boot / quit / restart of a launch. Every front end (headless
// sim, the window, the browser) drives the game through a Session.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/ad_network.h"
#include "engine/analytics/analytics.h"
#include "engine/clock.h"
#include "engine/store/store.h"
#include "engine/world.h"

namespace app {

class SaveCare;
class SessionRecording;

struct SessionOptions {
  std::filesystem::path content;
  std::filesystem::path save;
  uint32_t seed = 1;
  int screenWidth = 720;
  int screenHeight = 1280;
  // Safe-area insets in pixels: left, top, right, bottom (a notch, rounded corners).
  float safeArea[4] = {0, 0, 0, 0};
  // Local wall-clock seconds at start; unset means the real clock.
  bool manualClock = false;
  int64_t clockStart = 0;
  // Web: opens the save on the browser's file system; unset, the native SQLite store.
  std::function<std::unique_ptr<engine::SavedStore>(const std::filesystem::path&)> openStore;
  // How the running game names itself to a process that finds the save held.
  std::string holder = "firetown";
};

// A clock that starts at a given local time and moves with the frames run (plus explicit
// jumps), so scripted runs are reproducible.
class SimClock : public engine::Clock {
 public:
  explicit SimClock(int64_t start) : start_(start) {}
  int64_t NowLocal() override { return start_ + jumped_ + static_cast<int64_t>(elapsed_); }
  void AddFrameTime(double seconds) { elapsed_ += seconds; }
  void Jump(int64_t seconds) { jumped_ += seconds; }

 private:
  int64_t start_;
  int64_t jumped_ = 0;
  double elapsed_ = 0;
};

class Session {
 public:
  explicit Session(SessionOptions options);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Opens the save and builds the scene. On a content problem, returns false with every
  // problem in errors() and leaves no scene behind.
  bool Boot();
  // The application quits: components save, the store is flushed and closed.
  void Quit();
  // Quit, then a new launch on the same save (the clock and the recorded events go on).
  bool Restart();
  // The scene built again from the content folder (edited while the game runs) on the same
  // open save: the game's state is written and read back, no launch backup is taken.
  bool Reload();

  // One frame. A restore, import or new start asked for by the game during it is made
  // after it, and the game boots again on the new save (launches() counts up).
  void Frame(float dt);
  // The application loses (true) or regains focus: the game is told, and a recording notes it.
  void Pause(bool paused);
  // Every frame, input event, pause and restart from now on is written into `recording`
  // (nullptr stops it); it must outlive the session or be unset first.
  void SetRecording(SessionRecording* recording);
  SessionRecording* recording() { return recording_; }
  // Boots so far, restarts included: a front end wires a new world when it changes.
  int launches() const { return launches_; }
  // Backups, save codes, the clipboard and the damaged-save state of this save.
  SaveCare& saves() { return *saves_; }
  bool running() const { return world_ != nullptr; }
  // The last launch failed (after a restore, an import or a new game, or a restart): there
  // is no world, and errors() says why.
  bool failedToStart() const { return world_ == nullptr && !errors_.empty(); }

  engine::World& world() { return *world_; }
  engine::SavedStore& store() { return *store_; }
  engine::RecordingAnalytics& recorded() { return recorded_; }
  engine::LocalAdNetwork& ads() { return *ads_; }
  // Sound effects played and ambience loops started and stopped ("start Siren") since the
  // session began, across restarts.
  const std::vector<std::string>& sounds() const { return sounds_; }
  const std::vector<std::string>& errors() const { return errors_; }
  // Why progress could not be written, from the first failed commit of any launch of this
  // session (empty when every commit worked). The headless commands exit non-zero on it.
  const std::string& saveFailure() const { return saveFailure_; }
  SimClock* simClock() { return simClock_; }
  // A real audio device, when the front end has one; sounds are recorded either way.
  void SetAudioOutput(engine::AudioBackend* output) { audioOutput_ = output; }
  int64_t frames() const { return frames_; }
  double seconds() const { return seconds_; }
  const SessionOptions& options() const { return options_; }

 private:
  friend class SoundRecorder;

  SessionOptions options_;
  std::unique_ptr<engine::SavedStore> store_;
  std::unique_ptr<engine::JsonLinesAnalytics> analyticsFile_;
  engine::RecordingAnalytics recorded_;
  engine::TeeAnalytics analytics_;
  std::unique_ptr<engine::LocalAdNetwork> ads_;  // one per launch; outlives its world
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<engine::Clock> clock_;  // outlives each world; the world sees it through a forwarder
  SimClock* simClock_ = nullptr;          // clock_ when the clock is manual
  std::unique_ptr<engine::AudioBackend> soundRecorder_;
  std::vector<std::string> sounds_;
  engine::AudioBackend* audioOutput_ = nullptr;
  std::vector<std::string> errors_;
  std::string saveFailure_;
  std::unique_ptr<SaveCare> saves_;
  SessionRecording* recording_ = nullptr;
  int launches_ = 0;
  int64_t frames_ = 0;
  double seconds_ = 0;
};

}  // namespace app
