#pragma once
// The screen as the game sees it: the app writes the size, the game writes the settings the
// app then applies (frame pacing, render resolution). Pixels; (0, 0) is the lower-left corner.

namespace engine {

struct Screen {
  int width = 720;
  int height = 1280;
  // Safe-area insets in pixels (notches, rounded corners, system bars): what SafeArea
  // objects keep clear of. The app writes them (the browser's env(safe-area-inset-*),
  // natively `--safe-area L,T,R,B`).
  float safeLeft = 0, safeTop = 0, safeRight = 0, safeBottom = 0;
  // Settings the game asks for; the app reads them after each frame.
  int vSyncCount = 0;        // 1 = wait for every vertical blank
  int targetFrameRate = -1;  // -1 = platform default
  float shadowDistance = 50;
  // Render resolution request: when requested, the app renders at this size and scales up.
  struct Resolution {
    int width = 0;
    int height = 0;
    bool fullScreen = true;
    bool requested = false;
  } resolution;
  void SetResolution(int w, int h, bool fullScreen) { resolution = {w, h, fullScreen, true}; }
};

}  // namespace engine
