#pragma once
// The game in a window: a session drawn by the renderer after every frame, heard through
// OpenAL, fed by the window's mouse and keys. `firetown play` runs it until the window
// closes; `firetown screenshot` drives it from a script and keeps the last frame.
#include <filesystem>
#include <memory>
#include <string>

#include "app/audio/openal_backend.h"
#include "app/platform/window.h"
#include "app/render/renderer.h"
#include "app/session.h"
#include "app/start_failure.h"

namespace app::platform {

struct FrontOptions {
  WindowOptions window;
  bool audio = true;
  // A fixed render target (screenshots); 0: follow the window's framebuffer.
  int fixedWidth = 0, fixedHeight = 0;
};

class Front {
 public:
  Front(Session& session, const FrontOptions& options) : session_(session), options_(options) {}
  // Opens the window, the renderer and the sound; false with the reason in error().
  bool Open(const std::filesystem::path& content);
  const std::string& error() const { return error_; }
  // After Session::Boot (and each restart): wire the new world to the window and sound.
  void Attach();
  // Sizes the game's screen for the next frame (the window or the fixed target, scaled by
  // the game's render-resolution request; the picture keeps the window's size).
  void PrepareFrame();
  // Draws the world as it is now and shows it (`present` false: only into the offscreen
  // picture, for ReadPixels).
  void DrawFrame(bool present = true);
  // Shows the last frame again (the window repainted while the game is paused), without
  // running the game.
  void Repaint();
  // The game could not start: one frame of the screen that says why, sized to the window (or
  // the fixed target) and fed by its mouse and keys in place of the game.
  void DrawStartFailure(StartFailureScreen& screen, float dt, bool present = true);
  // Applies what the game asked of the screen after its frame (vertical sync).
  void ApplyScreenSettings();

  // Mouse as the window delivers it, in the game's screen pixels (y up): scripts use this so
  // their presses take the same path a real mouse does.
  void MousePress(engine::Vec2 at, int button = 0);
  void MouseMove(engine::Vec2 at);
  void MouseRelease(engine::Vec2 at, int button = 0);

  Window& window() { return window_; }
  render::Renderer& renderer() { return *renderer_; }
  audio::OpenAlBackend* sound() { return sound_.get(); }
  int targetWidth() const { return targetW_; }
  int targetHeight() const { return targetH_; }

 private:
  Session& session_;
  FrontOptions options_;
  Window window_;
  std::unique_ptr<render::Renderer> renderer_;
  std::unique_ptr<audio::OpenAlBackend> sound_;
  std::string error_;
  int targetW_ = 0, targetH_ = 0;
  int frameW_ = 1, frameH_ = 1;  // the picture drawn: the window's (or the fixed) size
  bool keptOffscreen_ = false;  // the last frame is in the renderer's offscreen picture
  float resolutionScale_ = 1;  // the game's render-resolution request, as a factor
  int appliedVSync_ = -1;
};

}  // namespace app::platform
