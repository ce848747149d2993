#pragma once
// Runs a JSON script of steps against a session (format: docs/scripts.md). Used by the
// headless sim and by the windowed screenshot command, which renders after each frame.
#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "app/session.h"

namespace app {

// A bad step or a failed expectation; step is 1-based.
struct ScriptError : std::runtime_error {
  ScriptError(int step, const std::string& reason)
      : std::runtime_error("step " + std::to_string(step) + ": " + reason), step(step) {}
  int step;
};

class ScriptRunner {
 public:
  static constexpr float kFrameTime = 1.0f / 60.0f;  // until a `frameRate` step says otherwise

  ScriptRunner(Session& session, std::ostream& out) : session_(session), out_(out) {}
  // Called before / after every frame the script runs (the window front end sizes the
  // screen before and draws after).
  std::function<void()> beforeFrame;
  std::function<void()> afterFrame;
  // Steps a front end adds (the window's "screenshot"); return true when handled.
  std::function<bool(int number, const std::string& kind, const nlohmann::json& value)> extraStep;
  // When set, taps, clicks and drags press a mouse through it (screen pixels) instead of
  // queueing a finger, so they take the window's own input path.
  struct Pointer {
    std::function<void(engine::Vec2)> press, move, release;
  };
  Pointer pointer;

  // Throws ScriptError. The script must be an object {"steps": [...]}.
  void Run(const nlohmann::json& script);
  // One step on its own, numbered after the last one run this way (the balance player drives
  // a session step by step). Throws ScriptError.
  void RunStep(const nlohmann::json& step) { Step(++stepsRun_, step); }

 private:
  void Step(int number, const nlohmann::json& step);
  void StepOnce(int number, const nlohmann::json& step);
  void StopIfNotStarted(int number);
  void Frames(int count);
  void Click(int number, const std::string& path);
  void Tap(engine::Vec2 at);
  void Drag(engine::Vec2 from, engine::Vec2 to, float seconds);
  void Pinch(engine::Vec2 center, float from, float to, float seconds);
  void Expect(int number, const nlohmann::json& expectation);
  void Where(int number, const nlohmann::json& value);

  Session& session_;
  std::ostream& out_;
  bool quit_ = false;
  int stepsRun_ = 0;
  int frameRate_ = 60;  // frames a second; a `frameRate` step changes it (a 120 Hz phone)
};

// Reads a value of the dump by dotted path ("wallet.totalMoney", "analytics.0.name",
// "sounds.length"); nullptr when the path does not exist.
const nlohmann::json* LookupPath(const nlohmann::json& root, const std::string& path);

}  // namespace app
