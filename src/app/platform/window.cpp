/*
 * Owns a GLFW window and turns mouse, wheel and keys into touches and engine keys. GLFW calls the
 * static handlers while events are polled; they find their object through the window's user
 * pointer, convert positions to the game's screen, and either feed the injector or record flags
 * for the owner. The left button, a right drag and the wheel share one pinch state, so a finger
 * drag and a pinch do not overlap. A wheel pinch spans several frames and needs the per-frame
 * gesture step to move and finish it.
 */
#include "app/platform/window.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>

namespace app::platform {
namespace {

Window* Self(GLFWwindow* w) { return static_cast<Window*>(glfwGetWindowUserPointer(w)); }

// Counts the windows that hold GLFW: the first one initialises the library and the last one to go
// terminates it.
int gGlfwUsers = 0;
// The error callback carries no window, so the latest text is kept here for Open to append to its
// own message.
std::string gGlfwError;
void OnGlfwError(int, const char* description) { gGlfwError = description ? description : "unknown GLFW error"; }

// All pinch distances are in the game's screen pixels, not window pixels. One notch from the start
// gives 240 + 36 = 276, a spread of 1.15 times.
constexpr float kPinchStart = 240;    // pixels between the two fingers when a pinch begins
constexpr float kWheelStep = 36;      // pixels of finger travel per wheel notch
constexpr int kWheelIdleEnd = 10;     // frames without a notch before the fingers lift

}  // namespace

// window_ is set only while this object holds one count in gGlfwUsers, so a window that failed to
// open gives nothing back here.
Window::~Window() {
  if (window_) {
    glfwDestroyWindow(window_);
    if (--gGlfwUsers == 0) glfwTerminate();
  }
}

bool Window::Open(const WindowOptions& options) {
  // Set before glfwInit, which GLFW allows, so that a failed initialisation already leaves its
  // reason in gGlfwError.
  glfwSetErrorCallback(OnGlfwError);
  if (gGlfwUsers == 0 && !glfwInit()) {
    error_ = "cannot open a window (no display?): " + gGlfwError;
    return false;
  }
  ++gGlfwUsers;
  // Hints persist in GLFW between windows, so they are reset first. The same persistence lets the
  // second attempt below change one hint and keep the rest.
  glfwDefaultWindowHints();
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
  glfwWindowHint(GLFW_VISIBLE, options.visible ? GLFW_TRUE : GLFW_FALSE);
  glfwWindowHint(GLFW_RESIZABLE, options.resizable ? GLFW_TRUE : GLFW_FALSE);
  glfwWindowHint(GLFW_DEPTH_BITS, 24);
  window_ = glfwCreateWindow(options.width, options.height, options.title.c_str(), nullptr, nullptr);
  if (!window_) {
    // Some drivers offer GL ES only through the native context API.
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_NATIVE_CONTEXT_API);
    window_ = glfwCreateWindow(options.width, options.height, options.title.c_str(), nullptr, nullptr);
  }
  if (!window_) {
    error_ = "cannot create an OpenGL ES 3.0 window: " + gGlfwError;
    if (--gGlfwUsers == 0) glfwTerminate();
    return false;
  }
  glfwMakeContextCurrent(window_);
  // The handlers dereference this pointer without a check, so it is set before they are installed.
  // It also ties the window to this object's address, which must stay put.
  glfwSetWindowUserPointer(window_, this);
  glfwSetKeyCallback(window_, OnKey);
  glfwSetMouseButtonCallback(window_, OnMouseButton);
  glfwSetCursorPosCallback(window_, OnCursor);
  glfwSetScrollCallback(window_, OnScroll);
  glfwSetWindowFocusCallback(window_, OnFocus);
  glfwSetWindowIconifyCallback(window_, OnIconify);
  glfwSetWindowCloseCallback(window_, OnClose);
  return true;
}

// Clears the last report and fills in the current focus and iconify state, so those two are right
// even when nothing changed. The handlers then write into events_ during the GLFW call. Waiting
// ends after 0.25 seconds at the latest, which lets a paused caller check its own quit flag.
WindowEvents Window::Poll(bool wait) {
  events_ = {};
  events_.focused = glfwGetWindowAttrib(window_, GLFW_FOCUSED) != 0;
  events_.iconified = glfwGetWindowAttrib(window_, GLFW_ICONIFIED) != 0;
  if (wait)
    glfwWaitEventsTimeout(0.25);
  else
    glfwPollEvents();
  return events_;
}

void Window::Swap() { glfwSwapBuffers(window_); }
void Window::SetVSync(int interval) { glfwSwapInterval(interval); }

void Window::FramebufferSize(int& width, int& height) const { glfwGetFramebufferSize(window_, &width, &height); }

// Entering full screen needs a monitor and does nothing without one; leaving it does not. The
// position and size are read before the switch, because afterwards GLFW would report the
// full-screen ones.
void Window::ToggleFullscreen() {
  GLFWmonitor* monitor = glfwGetPrimaryMonitor();
  if (!fullscreen_) {
    if (!monitor) return;
    glfwGetWindowPos(window_, &savedX_, &savedY_);
    glfwGetWindowSize(window_, &savedW_, &savedH_);
    const GLFWvidmode* mode = glfwGetVideoMode(monitor);
    glfwSetWindowMonitor(window_, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
    fullscreen_ = true;
  } else {
    glfwSetWindowMonitor(window_, nullptr, savedX_, savedY_, savedW_, savedH_, 0);
    fullscreen_ = false;
  }
}

// Undoes the letterbox and flips y. With a 1000x800 window and a 720x1280 screen, s = 0.625 and
// the side bars are (1000 - 450) / 2 = 275 wide, so window point (500, 200) becomes (360, 960).
// Points on the bars are not clamped and land outside the screen's range.
engine::Vec2 Window::ToScreen(double x, double y) const {
  int ww = 1, wh = 1;
  glfwGetWindowSize(window_, &ww, &wh);
  // A zero window size would make the scale 0, and the conversion below divides by it.
  ww = std::max(ww, 1);
  wh = std::max(wh, 1);
  // The game's picture is letterboxed into the window with its own aspect (Renderer::Present).
  float s = std::min(static_cast<float>(ww) / screenW_, static_cast<float>(wh) / screenH_);
  float ox = (ww - screenW_ * s) * 0.5f, oy = (wh - screenH_ * s) * 0.5f;
  float sx = (static_cast<float>(x) - ox) / s;
  float sy = (static_cast<float>(y) - oy) / s;
  return {sx, static_cast<float>(screenH_) - sy};
}

// The inverse of ToScreen: (360, 960) in the example there goes back to (500, 200). The two must
// keep the same scale and offsets, or injected events would land beside their target.
void Window::FromScreen(engine::Vec2 p, double& x, double& y) const {
  int ww = 1, wh = 1;
  glfwGetWindowSize(window_, &ww, &wh);
  ww = std::max(ww, 1);
  wh = std::max(wh, 1);
  float s = std::min(static_cast<float>(ww) / screenW_, static_cast<float>(wh) / screenH_);
  float ox = (ww - screenW_ * s) * 0.5f, oy = (wh - screenH_ * s) * 0.5f;
  x = ox + p.x * s;
  y = oy + (screenH_ - p.y) * s;
}

void Window::InjectCursor(engine::Vec2 screen) {
  double x, y;
  FromScreen(screen, x, y);
  OnCursor(window_, x, y);
}

// The cursor moves first because OnMouseButton takes its position from cursor_. Buttons other than
// 0 and 1 become the middle button, which that handler ignores.
void Window::InjectMouse(engine::Vec2 screen, int button, bool press) {
  InjectCursor(screen);
  OnMouseButton(window_, button == 0 ? GLFW_MOUSE_BUTTON_LEFT : button == 1 ? GLFW_MOUSE_BUTTON_RIGHT : GLFW_MOUSE_BUTTON_MIDDLE,
                press ? GLFW_PRESS : GLFW_RELEASE, 0);
}

void Window::InjectScroll(engine::Vec2 screen, float notches) {
  InjectCursor(screen);
  OnScroll(window_, 0, notches);
}

void Window::PinchPositions(float distance, engine::Vec2& a, engine::Vec2& b) const {
  a = {pinchCentre_.x - distance * 0.5f, pinchCentre_.y};
  b = {pinchCentre_.x + distance * 0.5f, pinchCentre_.y};
}

// Moves the wheel's pinch by one frame. All notches gathered since the last call become one move,
// so two notches take the fingers from 240 to 312. Without notches it counts idle frames, and the
// tenth in a row lifts both fingers and frees the pinch state for other gestures.
void Window::StepGestures() {
  if (!injector_ || pinch_ != Pinch::Wheel) return;
  engine::Vec2 a, b;
  if (wheelPending_ != 0) {
    // The lower limit keeps the fingers from meeting or crossing when the wheel is turned far
    // down.
    pinchDistance_ = std::clamp(pinchDistance_ + wheelPending_ * kWheelStep, 20.0f, 4000.0f);
    wheelPending_ = 0;
    wheelIdleFrames_ = 0;
    PinchPositions(pinchDistance_, a, b);
    injector_->TouchMove(kPinchFingerA, a);
    injector_->TouchMove(kPinchFingerB, b);
  } else if (++wheelIdleFrames_ >= kWheelIdleEnd) {
    PinchPositions(pinchDistance_, a, b);
    injector_->TouchEnd(kPinchFingerA, a);
    injector_->TouchEnd(kPinchFingerB, b);
    pinch_ = Pinch::None;
  }
}

void Window::OnKey(GLFWwindow* w, int key, int, int action, int) {
  Window* self = Self(w);
  // Key repeat is dropped, so a held key reaches the engine as one press and one release.
  if (action == GLFW_REPEAT) return;
  // Handled before the injector check, so full screen can be toggled even while input is being
  // dropped.
  if (key == GLFW_KEY_F11 && action == GLFW_PRESS) {
    self->ToggleFullscreen();
    return;
  }
  if (!self->injector_) return;
  engine::Key k;
  switch (key) {
    case GLFW_KEY_ESCAPE: k = engine::Key::Escape; break;
    case GLFW_KEY_BACKSPACE: k = engine::Key::Escape; break;  // a second back key for laptops
    case GLFW_KEY_SPACE: k = engine::Key::Space; break;
    case GLFW_KEY_ENTER: case GLFW_KEY_KP_ENTER: k = engine::Key::Enter; break;
    case GLFW_KEY_LEFT: k = engine::Key::Left; break;
    case GLFW_KEY_RIGHT: k = engine::Key::Right; break;
    case GLFW_KEY_UP: k = engine::Key::Up; break;
    case GLFW_KEY_DOWN: k = engine::Key::Down; break;
    case GLFW_KEY_EQUAL: case GLFW_KEY_KP_ADD: k = engine::Key::Plus; break;
    case GLFW_KEY_MINUS: case GLFW_KEY_KP_SUBTRACT: k = engine::Key::Minus; break;
    default: return;
  }
  if (action == GLFW_PRESS)
    self->injector_->KeyDown(k);
  else
    self->injector_->KeyUp(k);
}

// Presses start a gesture only when no other is active, and releases end only the gesture that
// their own button started. A left press during a pinch is therefore ignored together with its
// release, and the injector gets no end without a begin.
void Window::OnMouseButton(GLFWwindow* w, int button, int action, int) {
  Window* self = Self(w);
  if (!self->injector_) return;
  engine::Vec2 at = self->cursor_;
  if (button == GLFW_MOUSE_BUTTON_LEFT) {
    // The left button is one finger, so the game sees the same touches a phone gives.
    if (action == GLFW_PRESS && !self->leftDown_ && self->pinch_ == Pinch::None) {
      self->leftDown_ = true;
      self->injector_->TouchBegin(0, at);
    } else if (action == GLFW_RELEASE && self->leftDown_) {
      self->leftDown_ = false;
      self->injector_->TouchEnd(0, at);
    }
  } else if (button == GLFW_MOUSE_BUTTON_RIGHT) {
    // Right-drag pinches: two fingers either side of the pointer, moving the mouse up
    // spreads them (zoom in), down closes them.
    if (action == GLFW_PRESS && self->pinch_ == Pinch::None && !self->leftDown_) {
      self->pinch_ = Pinch::RightDrag;
      self->pinchCentre_ = at;
      self->pinchDistance_ = kPinchStart;
      // Drag distance is measured from this height, so the pinch starts at kPinchStart wherever
      // the pointer is.
      self->pinchStartY_ = at.y;
      engine::Vec2 a, b;
      self->PinchPositions(self->pinchDistance_, a, b);
      self->injector_->TouchBegin(kPinchFingerA, a);
      self->injector_->TouchBegin(kPinchFingerB, b);
    } else if (action == GLFW_RELEASE && self->pinch_ == Pinch::RightDrag) {
      engine::Vec2 a, b;
      self->PinchPositions(self->pinchDistance_, a, b);
      self->injector_->TouchEnd(kPinchFingerA, a);
      self->injector_->TouchEnd(kPinchFingerB, b);
      self->pinch_ = Pinch::None;
    }
  }
}

void Window::OnCursor(GLFWwindow* w, double x, double y) {
  Window* self = Self(w);
  // Updated even without an injector, so presses and scrolls have a current position once one is
  // set.
  self->cursor_ = self->ToScreen(x, y);
  if (!self->injector_) return;
  if (self->leftDown_) self->injector_->TouchMove(0, self->cursor_);
  if (self->pinch_ == Pinch::RightDrag) {
    // Each pixel of vertical movement changes the spread by two: 50 up gives 240 + 100 = 340. The
    // centre stays where the button went down.
    self->pinchDistance_ = std::clamp(kPinchStart + (self->cursor_.y - self->pinchStartY_) * 2, 20.0f, 4000.0f);
    engine::Vec2 a, b;
    self->PinchPositions(self->pinchDistance_, a, b);
    self->injector_->TouchMove(kPinchFingerA, a);
    self->injector_->TouchMove(kPinchFingerB, b);
  }
}

// Puts the fingers down on the first notch and otherwise only adds up travel; StepGestures sends
// the moves. Horizontal scrolling is ignored, and so is the wheel during a drag of either button.
void Window::OnScroll(GLFWwindow* w, double, double dy) {
  Window* self = Self(w);
  if (!self->injector_ || dy == 0 || self->leftDown_ || self->pinch_ == Pinch::RightDrag) return;
  // The wheel is a pinch too: the fingers land on the first notch and lift once the wheel
  // has rested for a few frames.
  if (self->pinch_ == Pinch::None) {
    self->pinch_ = Pinch::Wheel;
    self->pinchCentre_ = self->cursor_;
    self->pinchDistance_ = kPinchStart;
    engine::Vec2 a, b;
    self->PinchPositions(self->pinchDistance_, a, b);
    self->injector_->TouchBegin(kPinchFingerA, a);
    self->injector_->TouchBegin(kPinchFingerB, b);
    self->wheelIdleFrames_ = 0;
  }
  self->wheelPending_ += static_cast<float>(dy);
}

void Window::OnFocus(GLFWwindow* w, int focused) {
  Window* self = Self(w);
  self->events_.focusChanged = true;
  self->events_.focused = focused != 0;
}

void Window::OnIconify(GLFWwindow* w, int iconified) {
  Window* self = Self(w);
  self->events_.iconifyChanged = true;
  self->events_.iconified = iconified != 0;
}

// Only records the request; the window stays open until its owner acts on it.
void Window::OnClose(GLFWwindow* w) { Self(w)->events_.closeRequested = true; }

}  // namespace app::platform
