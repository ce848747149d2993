#pragma once
// The desktop window: GLFW with an OpenGL ES 3.0 context (through EGL, as under Xvfb), its
// events turned into the engine's input the way a phone would deliver them.
#include <string>

#include "engine/input.h"
#include "engine/math.h"

struct GLFWwindow;

namespace app::platform {

struct WindowOptions {
  int width = 450;
  int height = 800;
  std::string title = "Firetown";
  bool visible = true;
  bool resizable = true;
};

// What the window tells its owner between frames.
struct WindowEvents {
  bool closeRequested = false;
  bool focusChanged = false, focused = true;
  bool iconifyChanged = false, iconified = false;
};

class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // False (with the reason in error()) when there is no display or no GL ES 3 context.
  bool Open(const WindowOptions& options);
  const std::string& error() const { return error_; }
  // Input goes to this injector from now on (nullptr: dropped).
  void SetInput(engine::InputInjector* injector) { injector_ = injector; }
  // Maps window pixels to the game's screen (the render target), y up.
  void SetScreenSize(int width, int height) {
    screenW_ = width;
    screenH_ = height;
  }

  // Handles pending events; `wait` blocks until one arrives (while the game is paused).
  WindowEvents Poll(bool wait = false);
  // Runs once per frame before the game's frame: the synthetic pinch of the wheel moves on.
  void StepGestures();
  void Swap();
  void SetVSync(int interval);
  void ToggleFullscreen();
  bool fullscreen() const { return fullscreen_; }
  // The framebuffer's size in pixels (differs from the window size on high-density screens).
  void FramebufferSize(int& width, int& height) const;
  GLFWwindow* handle() const { return window_; }

  // Mouse events given in the game's screen pixels, delivered through the same handlers the
  // real mouse uses (scripts and tests drive the window this way).
  void InjectCursor(engine::Vec2 screen);
  void InjectMouse(engine::Vec2 screen, int button, bool press);
  void InjectScroll(engine::Vec2 screen, float notches);

 private:
  static void OnKey(GLFWwindow* w, int key, int scancode, int action, int mods);
  static void OnMouseButton(GLFWwindow* w, int button, int action, int mods);
  static void OnCursor(GLFWwindow* w, double x, double y);
  static void OnScroll(GLFWwindow* w, double dx, double dy);
  static void OnFocus(GLFWwindow* w, int focused);
  static void OnIconify(GLFWwindow* w, int iconified);
  static void OnClose(GLFWwindow* w);
  engine::Vec2 ToScreen(double x, double y) const;
  void FromScreen(engine::Vec2 screen, double& x, double& y) const;
  void PinchPositions(float distance, engine::Vec2& a, engine::Vec2& b) const;

  GLFWwindow* window_ = nullptr;
  std::string error_;
  engine::InputInjector* injector_ = nullptr;
  int screenW_ = 720, screenH_ = 1280;
  WindowEvents events_;
  bool fullscreen_ = false;
  int savedX_ = 0, savedY_ = 0, savedW_ = 0, savedH_ = 0;
  engine::Vec2 cursor_;
  bool leftDown_ = false;
  // Pinch emulation: two fingers about `pinchCentre_`, `pinchDistance_` apart.
  enum class Pinch { None, Wheel, RightDrag } pinch_ = Pinch::None;
  engine::Vec2 pinchCentre_;
  float pinchDistance_ = 0;
  float pinchStartY_ = 0;
  float wheelPending_ = 0;
  int wheelIdleFrames_ = 0;
};

// Fingers the window uses for the emulated pinch (the left button is finger 0).
constexpr int kPinchFingerA = 1;
constexpr int kPinchFingerB = 2;

}  // namespace app::platform
