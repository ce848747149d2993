#include "app/session.h"

#include <utility>

#include "app/boot.h"
#include "app/recording.h"
#include "app/save_care.h"
#include "app/save_files.h"
#include "engine/log.h"
#include "engine/store/paths.h"

namespace app {
namespace {

// Each world owns its clock; the session's clock must survive restarts, so each world gets
// a forwarder to it.
class ForwardClock : public engine::Clock {
 public:
  explicit ForwardClock(engine::Clock& target) : target_(target) {}
  int64_t NowLocal() override { return target_.NowLocal(); }

 private:
  engine::Clock& target_;
};

}  // namespace

// Keeps the names of the sound effects played and the starts and stops of the town's loops
// ("start Siren", "stop Siren"), in order, for the dump, and passes every event on to the
// real device when there is one.
class SoundRecorder : public engine::AudioBackend {
 public:
  explicit SoundRecorder(Session& session) : session_(session) {}
  void OnEvent(const engine::AudioEvent& event) override {
    using Kind = engine::AudioEvent::Kind;
    if (event.kind == Kind::OneShot) session_.sounds_.push_back(event.clip);
    if (event.bus == engine::AudioBus::ambience && (event.kind == Kind::Play || event.kind == Kind::Stop))
      session_.sounds_.push_back((event.kind == Kind::Play ? "start " : "stop ") + event.clip);
    if (session_.audioOutput_) session_.audioOutput_->OnEvent(event);
  }

 private:
  Session& session_;
};

Session::Session(SessionOptions options) : options_(std::move(options)) {
  if (options_.manualClock) {
    auto sim = std::make_unique<SimClock>(options_.clockStart);
    simClock_ = sim.get();
    clock_ = std::move(sim);
  } else {
    clock_ = std::make_unique<engine::SystemClock>();
  }
  soundRecorder_ = std::make_unique<SoundRecorder>(*this);
  saves_ = std::make_unique<SaveCare>(options_.save, options_.openStore ? options_.openStore : NativeSaveOpener(),
                                      options_.holder, *clock_);
}

Session::~Session() {
  // A session torn down without Quit (an error path) must not flush half-done state: the
  // store's destructor drops what was not flushed, as a crash would.
  world_.reset();
  saves_->Attach(nullptr);
}

bool Session::Boot() {
  errors_.clear();
  try {
    if (!store_) store_ = saves_->OpenForLaunch();
    if (!store_) throw engine::StoreError("no saved-state store for " + options_.save.string());
  } catch (const std::exception& e) {
    errors_.push_back(e.what());
    return false;
  }
  if (!analyticsFile_) {
    analyticsFile_ = std::make_unique<engine::JsonLinesAnalytics>(engine::AnalyticsPathFor(options_.save));
    analytics_ = engine::TeeAnalytics{};
    analytics_.Add(*analyticsFile_);
    analytics_.Add(recorded_);
  }

  auto world = std::make_unique<engine::World>(options_.seed);
  world->SetClock(std::make_unique<ForwardClock>(*clock_));
  world->SetStore(store_.get());
  world->SetAnalytics(&analytics_);
  ads_ = std::make_unique<engine::LocalAdNetwork>();  // the default local ad network
  world->SetAds(ads_.get());
  saves_->Attach(store_.get());
  world->SetSaveKeeper(saves_.get());
  world->SetClipboard(saves_->clipboard());
  world->audio().SetBackend(soundRecorder_.get());
  world->screen().width = options_.screenWidth;
  world->screen().height = options_.screenHeight;
  world->screen().safeLeft = options_.safeArea[0];
  world->screen().safeTop = options_.safeArea[1];
  world->screen().safeRight = options_.safeArea[2];
  world->screen().safeBottom = options_.safeArea[3];

  if (!BuildScene(*world, options_.content, errors_)) return false;
  world_ = std::move(world);
  SetRecording(recording_);
  ++launches_;
  return true;
}

void Session::Frame(float dt) {
  if (!world_) return;
  if (recording_) recording_->Frame(world_->screen().width, world_->screen().height);
  // What the frame's flushes gathered is written in one commit at its end.
  store_->BeginFrame();
  world_->Frame(dt);
  store_->EndFrame();
  ++frames_;
  seconds_ += dt;
  if (simClock_) simClock_->AddFrameTime(dt);
  if (saves_->hasPending()) {
    Quit();
    saves_->ApplyPending();
    // A launch that fails here leaves no world: the front end reports errors() and stops.
    if (!Boot()) {
      for (const auto& error : errors_) engine::Log::Error("the game could not start again: " + error);
    }
    return;
  }
  saves_->AddPlayTime(dt);
}

void Session::Quit() {
  if (!world_) return;
  world_->ApplicationQuit();
  world_.reset();
  // A normal quit writes what is still pending (quest progress, the launch counter) and
  // closes the file, as a phone does when the app is closed.
  if (store_) {
    store_->Flush();
    if (saveFailure_.empty()) saveFailure_ = store_->firstSaveProblem();
  }
  saves_->Attach(nullptr);
  store_.reset();
}

void Session::Pause(bool paused) {
  if (!world_) return;
  if (recording_) recording_->Step({{paused ? "pause" : "resume", true}});
  world_->ApplicationPause(paused);
}

void Session::SetRecording(SessionRecording* recording) {
  recording_ = recording;
  if (!world_) return;
  if (recording_)
    world_->input().SetObserver([recording](const engine::InputEvent& e) { recording->Input(e); });
  else
    world_->input().SetObserver(nullptr);
}

bool Session::Reload() {
  if (!world_) return false;
  world_->ApplicationQuit();
  world_.reset();
  if (store_) store_->Flush();
  return Boot();
}

bool Session::Restart() {
  if (recording_) recording_->Step({{"restart", true}});
  Quit();
  return Boot();
}

}  // namespace app
