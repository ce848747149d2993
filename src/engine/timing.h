#pragma once
// Frame time, advanced once at the start of each World::Frame.
#include <cstdint>

namespace engine {

struct Time {
  float deltaTime = 0;          // scaled seconds of this frame
  float unscaledDeltaTime = 0;  // seconds of this frame as the app passed them
  double time = 0;              // scaled seconds since the world began (delayed calls use it)
  double unscaledTime = 0;
  float timeScale = 1;          // 0 freezes scaled time; delayed calls and waits follow it
  int64_t frameCount = 0;       // frames begun so far; 1 during the first frame
};

}  // namespace engine
