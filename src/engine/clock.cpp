#include "engine/clock.h"

#include <ctime>

namespace engine {

int64_t SystemClock::NowLocal() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Read the local calendar time back as if it were UTC: epoch seconds in local time.
  return static_cast<int64_t>(timegm(&local));
}

}  // namespace engine
