/*
 * Fills in engine components that draw short effects and stamps them with the world's current time
 * as their start. The coin burst and the tap ripple create their own object and book its removal
 * in the same call. The earn amount works on the caller's object instead and books no removal.
 */
#include "game/core/reward_looks.h"

#include "engine/object.h"
#include "engine/render_model.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace game {

void ShowCoinBurst(engine::World& world, engine::Vec2 from, const engine::Text* counter, const std::string& amount,
                   int coins) {
  engine::Object* look = world.Create("CoinBurst");
  auto* burst = look->AddComponent<engine::CoinBurst>();
  burst->from = from;
  burst->to = counter != nullptr ? counter->object()->GetComponent<engine::RectTransform>() : nullptr;
  burst->amount = amount;
  burst->coins = coins;
  burst->startTime = world.time().time;
  // The extra 0.1 s keeps the object alive until the burst has run its full duration.
  world.Destroy(look, burst->duration + 0.1f);
}

void ShowTapRipple(engine::World& world, engine::Vec2 at) {
  engine::Object* look = world.Create("TapRipple");
  for (engine::UiPulseKind kind : {engine::UiPulseKind::ripple, engine::UiPulseKind::speedLines}) {
    auto* pulse = look->AddComponent<engine::UiPulse>();
    pulse->kind = kind;
    pulse->at = at;
    pulse->duration = kind == engine::UiPulseKind::ripple ? 0.55f : 0.4f;
    pulse->color = kind == engine::UiPulseKind::ripple ? engine::Color{1, 1, 1, 0.85f} : engine::Color{1, 0.95f, 0.6f, 1};
    pulse->radius = kind == engine::UiPulseKind::ripple ? 95.0f : 150.0f;
    pulse->startTime = world.time().time;
  }
  // One removal ends both pulses, so it must outlast the longer one: 0.6 s against the ripple's
  // 0.55 s.
  world.Destroy(look, 0.6f);
}

void ShowEarnAmount(engine::Object& effect, const std::string& amount, float life) {
  auto* text = effect.GetComponent<engine::Text>();
  if (text != nullptr) text->text = amount;
  auto& rise = engine::RenderModel<engine::WorldText>(effect);
  rise.text = text != nullptr ? std::string() : amount;  // the effect's own Text rises by this model
  rise.life = life;
  rise.rise = 110;
  if (effect.world() != nullptr) rise.startTime = effect.world()->time().time;
}

}  // namespace game
