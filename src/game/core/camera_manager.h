#pragma once
// The camera object's controller: glides to a point or follows a moving object after all
// per-frame updates. Its fields are declared now; the glide and follow come with the
// camera code.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/reflect.h"

namespace game {

class CameraManager : public engine::Behaviour<CameraManager> {
 public:
  float SmoothTime = 0.3f;
  bool isFollow = false;
  bool isMovePoint = false;

  void Reflect(engine::Reflector& r) override {
    r.Field("SmoothTime", SmoothTime);
    r.Field("isFollow", isFollow);
    r.Field("isMovePoint", isMovePoint);
  }

 private:
  engine::Vec3 velocity;
  engine::Object* targetFollow = nullptr;
  engine::Vec3 targetMove;
  float maxTimeMovePoint = 2;
  float countTimeMax = 0;
};

}  // namespace game
