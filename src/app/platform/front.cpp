#include "app/platform/front.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace app::platform {

bool Front::Open(const std::filesystem::path& content) {
  if (!window_.Open(options_.window)) {
    error_ = window_.error();
    return false;
  }
  renderer_ = std::make_unique<render::Renderer>();
  if (!renderer_->Init(content)) {
    error_ = "the renderer could not start (see the log above)";
    return false;
  }
  // Sound is optional: if it fails to open, the reason is logged, the backend is dropped and Open
  // still succeeds, with a null output passed to the session.
  if (options_.audio) {
    sound_ = std::make_unique<audio::OpenAlBackend>();
    if (!sound_->Open(content)) {
      engine::Log::Warning("sound is off: " + sound_->error());
      sound_.reset();
    }
  }
  session_.SetAudioOutput(sound_.get());
  window_.SetVSync(1);
  appliedVSync_ = 1;
  return true;
}

void Front::Attach() {
  if (!session_.running()) return;
  window_.SetInput(&session_.world().injector());
  if (sound_) sound_->ReportLengths(session_.world().audio());
  resolutionScale_ = 1;
  PrepareFrame();
}

void Front::PrepareFrame() {
  int w = options_.fixedWidth, h = options_.fixedHeight;
  if (w <= 0 || h <= 0) window_.FramebufferSize(w, h);
  w = std::max(w, 1);
  h = std::max(h, 1);
  if (!session_.running()) return;
  engine::Screen& screen = session_.world().screen();
  // The game asks for a render resolution once, from the screen size it saw; keep the
  // same factor when the window changes size afterwards.
  if (screen.resolution.requested) {
    // A request for width 540 on a screen 1080 wide gives 0.5; clamping to 0.25 to 1 keeps the
    // target no larger than the frame.
    if (screen.width > 0) resolutionScale_ = std::clamp(static_cast<float>(screen.resolution.width) / screen.width, 0.25f, 1.0f);
    screen.resolution.requested = false;
  }
  frameW_ = w;
  frameH_ = h;
  targetW_ = std::max(1, static_cast<int>(std::lround(w * resolutionScale_)));
  targetH_ = std::max(1, static_cast<int>(std::lround(h * resolutionScale_)));
  screen.width = targetW_;
  screen.height = targetH_;
  window_.SetScreenSize(targetW_, targetH_);
  window_.SetInput(&session_.world().injector());
}

void Front::DrawFrame(bool present) {
  if (!session_.running()) return;
  int fw = 0, fh = 0;
  if (present) window_.FramebufferSize(fw, fh);
  // A picture the size of the window is drawn straight into it; only a fixed target of
  // another size (or a frame kept for a screenshot) goes through the offscreen copy.
  const bool direct = present && fw == frameW_ && fh == frameH_ && renderer_->CanDrawIntoWindow();
  renderer_->Render(session_.world(), targetW_, targetH_, frameW_, frameH_,
                    direct ? render::Renderer::Output::window : render::Renderer::Output::offscreen);
  keptOffscreen_ = !direct;
  if (present) {
    renderer_->Present(fw, fh);
    window_.Swap();
  }
  // After the frame is out: the sound's clips are made from the first frame on, not before.
  if (sound_) sound_->Pump(session_.world().audio());
}

void Front::Repaint() {
  if (!session_.running()) return;
  // The window's own picture is gone after a swap: keep one offscreen to show again.
  if (!keptOffscreen_) {
    renderer_->Render(session_.world(), targetW_, targetH_, frameW_, frameH_);
    keptOffscreen_ = true;
  }
  int fw, fh;
  window_.FramebufferSize(fw, fh);
  renderer_->Present(fw, fh);
  window_.Swap();
}

void Front::DrawStartFailure(StartFailureScreen& screen, float dt, bool present) {
  int w = options_.fixedWidth, h = options_.fixedHeight;
  if (w <= 0 || h <= 0) window_.FramebufferSize(w, h);
  w = std::max(w, 1);
  h = std::max(h, 1);
  screen.SetScreen(w, h, session_.options().safeArea);
  window_.SetScreenSize(w, h);
  window_.SetInput(&screen.world().injector());
  screen.Frame(dt);
  renderer_->Render(screen.world(), w, h);
  keptOffscreen_ = false;  // not the game's picture
  if (present) {
    int fw, fh;
    window_.FramebufferSize(fw, fh);
    renderer_->Present(fw, fh);
    window_.Swap();
  }
}

void Front::ApplyScreenSettings() {
  if (!session_.running()) return;
  int vsync = std::max(0, session_.world().screen().vSyncCount);
  // A game that never asks keeps vertical sync on: the frame rate is the display's.
  if (vsync == 0) vsync = 1;
  // The swap interval is set only when it changes.
  if (vsync != appliedVSync_) {
    window_.SetVSync(vsync);
    appliedVSync_ = vsync;
  }
}

void Front::MousePress(engine::Vec2 at, int button) { window_.InjectMouse(at, button, true); }
void Front::MouseMove(engine::Vec2 at) { window_.InjectCursor(at); }
void Front::MouseRelease(engine::Vec2 at, int button) { window_.InjectMouse(at, button, false); }

}  // namespace app::platform
