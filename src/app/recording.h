#pragma once
// A session written down as it is played (`firetown play --record FILE`): the launch it
// started from (seed, clock, screen, safe area, the save as a save code) and, frame by
// frame, every input event the game received (touches, the mouse, the wheel's pinch, keys),
// every pause and resume and every restart, as a script `firetown sim` replays to the same
// state (docs/scripts.md, "Recorded sessions").
#include <cstdint>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/input.h"

namespace app {

struct SessionOptions;

class SessionRecording {
 public:
  // `start` is the script's "start" object (RecordedStart below).
  explicit SessionRecording(nlohmann::json start) : start_(std::move(start)) {}

  // An event queued for the next frame.
  void Input(const engine::InputEvent& event);
  // A frame is about to run on a screen of this size.
  void Frame(int screenWidth, int screenHeight);
  // A step that changes what the game sees and is not input: pause, resume, restart, and in
  // a scripted window the clock, ads and clipboard steps.
  void Step(nlohmann::json step);

  // The script so far: {"about": [...], "start": {...}, "steps": [...]}.
  nlohmann::json Script() const;
  // Writes the script; false with `error` set when the file cannot be written.
  bool Write(const std::filesystem::path& file, std::string& error) const;
  int64_t frames() const { return framesTotal_; }

 private:
  void FlushFrames(nlohmann::json& steps) const;

  nlohmann::json start_;
  nlohmann::json steps_ = nlohmann::json::array();
  nlohmann::json input_ = nlohmann::json::array();  // queued since the last frame
  int64_t frames_ = 0;                                // run since the last step
  int64_t framesTotal_ = 0;
  int screenWidth_ = 0, screenHeight_ = 0;
};

// One input event as a recorded script writes it ({"touch": "begin", "finger": 0, "at": [X, Y]},
// {"pointer": "down", "button": 0, "at": [X, Y]}, {"scroll": N}, {"key": "back", "press": "down"}),
// and back; ReadInputEvent throws std::invalid_argument with the reason.
nlohmann::json InputEventJson(const engine::InputEvent& event);
engine::InputEvent ReadInputEvent(const nlohmann::json& value);

// The "start" of a recording from a launch's options; `saveCode` empty for a new game.
nlohmann::json RecordedStart(const SessionOptions& options, const std::string& saveCode);

}  // namespace app
