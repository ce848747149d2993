#pragma once
// The income timer of one building. The building creates it while loading and keeps its
// figures up to date; GameManager advances every record once per frame.
#include <string>

#include "engine/math.h"
#include "engine/reflect.h"

namespace engine {
class Object;
}

namespace game {

struct RunTimeProfit {
  float running = 0;       // seconds accumulated in the current cycle
  float totalTime = 1;     // cycle length in seconds (the building keeps it at 1 or more)
  bool isAuto = false;     // the cycle pays itself when full
  bool isRun = false;      // the timer advances
  std::string profit = "0";  // paid per cycle
  engine::Object* meshShow = nullptr;         // on screen or not decides effect and sound
  engine::Object* pointShowEffect = nullptr;  // where the earn effect appears

  RunTimeProfit() = default;
  RunTimeProfit(float runningInput, float totalTimeInput, bool isAutoInput, bool isRunInput,
                std::string profitInput, engine::Object* meshShowInput,
                engine::Object* pointShowEffectInput)
      : running(runningInput),
        totalTime(totalTimeInput),
        isAuto(isAutoInput),
        isRun(isRunInput),
        profit(std::move(profitInput)),
        meshShow(meshShowInput),
        pointShowEffect(pointShowEffectInput) {}

  void Reflect(engine::Reflector& r) {
    r.Field("running", running);
    r.Field("totalTime", totalTime);
    r.Field("isAuto", isAuto);
    r.Field("isRun", isRun);
    r.Money("profit", profit);
    r.Field("meshShow", meshShow);
    r.Field("pointShowEffect", pointShowEffect);
  }
};

// The cycle in whole seconds, as the per-second income rates divide by it; at least 1, so
// that a record with a bad cycle length cannot divide by zero.
inline std::string CycleSeconds(const RunTimeProfit& record) {
  const int seconds = engine::RoundToInt(record.totalTime);
  return std::to_string(seconds < 1 ? 1 : seconds);
}

}  // namespace game
