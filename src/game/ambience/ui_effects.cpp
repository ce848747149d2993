#include "game/ambience/ui_effects.h"

#include "engine/animation.h"
#include "engine/reflect.h"
#include "game/content_components.h"

namespace game {

// The "Show" animation starts the flight through this call.
ShowBadgeEffect::ShowBadgeEffect() { RegisterPendingCalls(*this, {"SetMove"}); }

void ShowBadgeEffect::Reflect(engine::Reflector& r) {
  r.Field("pointMe", pointMe);
  r.Field("pointTarget", pointTarget);
  r.Field("iconBadge", iconBadge);
  r.Field("speedMove", speedMove);
}

// Bound to buttons and animation events in content; they do nothing yet.
PlayJerking::PlayJerking() { RegisterPendingCalls(*this, {"PlayJerk"}); }

void PlayJerking::Reflect(engine::Reflector& r) { r.Field("myAni", myAni); }

DisableMe::DisableMe() { RegisterPendingCalls(*this, {"DisableMeNow"}); }

void ShowFPS::Reflect(engine::Reflector& r) { r.Field("fpsText", fpsText); }

void ShadowDistance::Reflect(engine::Reflector& r) { r.Field("shadowDistance", shadowDistance); }

}  // namespace game
