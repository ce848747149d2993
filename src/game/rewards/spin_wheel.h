#pragma once
// The spin wheel panel, its pointer and its light ring. Designer data; the spin comes with
// the rewards code.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui.h"

namespace engine {
class AudioSource;
}

namespace game {

class BoxSpinWheel : public engine::Behaviour<BoxSpinWheel> {
 public:
  BoxSpinWheel();

  engine::Text* textStatus = nullptr;
  engine::Object* borderWheel = nullptr;   // the rim, carrying the BlinkLightWheel
  engine::Object* contentWheel = nullptr;  // turns about z; its angle is the wheel angle
  engine::Object* containResult = nullptr;
  engine::Image* imgResult = nullptr;
  std::string defaultSprite;
  std::string moneyPackA, moneyPackB, moneyPackC, moneyPackD;
  std::string goldPackA, goldPackB, goldPackC, goldPackD;
  std::string diamondPackA, diamondPackB, diamondPackC, diamondPackD;
  // Stop k shows segment prize[k] under the pointer; must agree with the drawing.
  std::vector<int> prize;
  std::vector<engine::Object*> listPrize;  // segments; child 1 the image, child 2 the text
  std::vector<engine::AnimationCurve> animationCurves;

  // Spin state; not content.
  bool openDone = false;
  bool allowTap = true;
  float timeStay = 0;
  bool mesReward = false;
  int codeResult = 0;
  bool startEffect = false;
  std::vector<int> typePrize;
  std::vector<int> indexPrize;
  std::vector<std::string> valuePrize;
  bool spinning = false;
  float anglePerItem = 0;
  int randomTime = 0;
  int itemNumber = 0;

  void Reflect(engine::Reflector& r) override;
};

class ArrowSpinCollider : public engine::Behaviour<ArrowSpinCollider> {
 public:
  engine::AudioSource* audioPlay = nullptr;  // the tick
  engine::Text* textResult = nullptr;
  engine::Image* imgResult = nullptr;

  engine::Vec3 originPoint;  // taken on the first frame

  void Reflect(engine::Reflector& r) override;
};

class BlinkLightWheel : public engine::Behaviour<BlinkLightWheel> {
 public:
  BlinkLightWheel();

  engine::Object* containLight = nullptr;  // lamps; child 1 of each is its light
  float timeBlink = 0.1f;

  // Blink state; not content.
  std::vector<engine::Object*> lightOn;
  int codeType = 0;
  int runBlink = 0;
  int timeEvenOdd = 0;

  void Reflect(engine::Reflector& r) override;
};

}  // namespace game
