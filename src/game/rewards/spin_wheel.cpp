#include "game/rewards/spin_wheel.h"

#include "engine/audio.h"
#include "engine/reflect.h"
#include "game/content_components.h"

namespace game {

// The handlers are registered now so content can bind its buttons; they do nothing yet.
BoxSpinWheel::BoxSpinWheel() {
  RegisterPendingCalls(*this, {"ButtonDown", "ButtonUp", "TapScene", "ButCloseBox"});
}

void BoxSpinWheel::Reflect(engine::Reflector& r) {
  r.Field("textStatus", textStatus);
  r.Field("borderWheel", borderWheel);
  r.Field("contentWheel", contentWheel);
  r.Field("containResult", containResult);
  r.Field("imgResult", imgResult);
  r.Field("defaultSprite", defaultSprite);
  r.Field("moneyPackA", moneyPackA);
  r.Field("moneyPackB", moneyPackB);
  r.Field("moneyPackC", moneyPackC);
  r.Field("moneyPackD", moneyPackD);
  r.Field("goldPackA", goldPackA);
  r.Field("goldPackB", goldPackB);
  r.Field("goldPackC", goldPackC);
  r.Field("goldPackD", goldPackD);
  r.Field("diamondPackA", diamondPackA);
  r.Field("diamondPackB", diamondPackB);
  r.Field("diamondPackC", diamondPackC);
  r.Field("diamondPackD", diamondPackD);
  r.Field("prize", prize);
  r.Field("listPrize", listPrize);
  r.Field("animationCurves", animationCurves);
}

void ArrowSpinCollider::Reflect(engine::Reflector& r) {
  r.Field("audioPlay", audioPlay);
  r.Field("textResult", textResult);
  r.Field("imgResult", imgResult);
}

// BlinkStepLight is scheduled by name once the ring blinks.
BlinkLightWheel::BlinkLightWheel() { RegisterPendingCalls(*this, {"BlinkStepLight"}); }

void BlinkLightWheel::Reflect(engine::Reflector& r) {
  r.Field("containLight", containLight);
  r.Field("timeBlink", timeBlink);
}

}  // namespace game
