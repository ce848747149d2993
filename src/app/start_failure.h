#pragma once
// The screen a front end shows when the game cannot start, or cannot start again after a
// restore, an import or a new game: why (the launch's errors, as the terminal prints them)
// and what to do, in the game's own panel, with one button. It is a small world of its own,
// built without the content's scene (which may be what failed), drawn by the same renderer
// and fed by the same window or page. The front end quits (exit 1) or tries again once the
// button or the back key is pressed.
#include <memory>
#include <string>
#include <vector>

#include "engine/world.h"

namespace app {

struct StartFailureOptions {
  std::string button = "QUIT";
  // Where the errors not shown on the screen can be read ("the terminal", "the console").
  std::string restIn = "the terminal";
};

class StartFailureScreen {
 public:
  static constexpr size_t kShownErrors = 6;

  explicit StartFailureScreen(const std::vector<std::string>& errors, StartFailureOptions options = {});
  ~StartFailureScreen();
  StartFailureScreen(const StartFailureScreen&) = delete;
  StartFailureScreen& operator=(const StartFailureScreen&) = delete;

  // The screen in pixels and its safe-area insets (left, top, right, bottom).
  void SetScreen(int width, int height, const float safeArea[4] = nullptr);
  void Frame(float dt);
  // The button was pressed, or the back key.
  bool done() const { return done_; }

  engine::World& world() { return *world_; }
  // What the panel says, as shown (for the terminal, tests and the page's probes).
  const std::string& reason() const { return reason_; }
  static constexpr const char* kButtonPath = "Canvas/StartFailure/Safe/Window/ButClose";
  static constexpr const char* kReasonPath = "Canvas/StartFailure/Safe/Window/Reason/TextReason";

 private:
  std::unique_ptr<engine::World> world_;
  std::string reason_;
  bool done_ = false;
};

}  // namespace app
