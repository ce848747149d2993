#pragma once
// The spin wheel panel, its pointer and its light ring. Each spin takes one wheel spin from
// the wallet when the wheel stops; opening the wheel deals a fresh random prize onto every
// segment; the stop is drawn first and the wheel is turned to it.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/routine.h"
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
  std::vector<int> typePrize;   // per segment: 0 manager, 1 money, 2 gold, 3 diamonds
  std::vector<int> indexPrize;  // per segment: the manager's roster index (0 otherwise)
  std::vector<std::string> valuePrize;
  bool spinning = false;
  float anglePerItem = 0;
  int randomTime = 0;
  int itemNumber = 0;

  void Update() override;
  void Reflect(engine::Reflector& r) override;

  void CallStart();
  void ButtonDown();
  void ButtonUp();
  void TapScene();
  void ClickSpin(int timeSpin);
  engine::Routine SpinTheWheel(float time, float maxAngle);
  void PlayAnimationShow();
  void SetRewardSpinWheel(int indexReward);
  void HandleBonus(int codeResultInput);
  bool AllowCollider() const;
  void ButCloseBox();

  // The wheel's angle about z, in [0, 360).
  float WheelAngle() const;
  // The segment that lies under the pointer at the wheel's current angle (-1 without stops).
  int SegmentUnderPointer() const;

 private:
  void DealSegment(int segment);
  void SetWheelAngle(float degrees);
};

// The pointer. Nothing pushes it: it snaps back to where it started every frame. It ticks
// each time a new segment passes under it and shows that segment's picture and text.
class ArrowSpinCollider : public engine::Behaviour<ArrowSpinCollider> {
 public:
  engine::AudioSource* audioPlay = nullptr;  // the tick
  engine::Text* textResult = nullptr;
  engine::Image* imgResult = nullptr;

  engine::Vec3 originPoint;  // taken on the first frame
  // The wheel it points at; found from the game's wheel panel when left empty.
  BoxSpinWheel* wheel = nullptr;
  int segmentUnder = -1;

  void Start() override;
  void Update() override;
  void Reflect(engine::Reflector& r) override;

  // A peg strikes the pointer / the pointer enters a segment.
  void OnContact();
  void OnEnterSegment(engine::Object* segment);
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

  void Start() override;
  void Reflect(engine::Reflector& r) override;
  void CallStart();
  void BlinkStepLight();

 private:
  void FindLights();
};

}  // namespace game
