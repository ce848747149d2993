#include "engine/haptics.h"

#include <algorithm>

namespace engine {

void Haptics::Pulse(int milliseconds, double time) {
  if (milliseconds <= 0) return;
  milliseconds = std::min(milliseconds, 1000);  // a buzz, never a held motor
  if (backend_) backend_->Vibrate(milliseconds);
  history_.push_back({milliseconds, time});
  if (history_.size() > kHistoryLimit) history_.pop_front();
}

}  // namespace engine
