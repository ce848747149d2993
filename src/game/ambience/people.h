#pragma once
// Pedestrians: a figure walking a designer route of waypoints, standing a while at each.
// Designer data; the walk comes with the ambience code.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/reflect.h"

namespace engine {
class Animator;
}

namespace game {

struct PeoplePath {
  engine::Object* listPoint = nullptr;  // the waypoint is its world position
  engine::Vec2 listTime;                // stand time range in seconds (min, max)
  std::string aniName;                  // played while standing here

  void Reflect(engine::Reflector& r) {
    r.Field("listPoint", listPoint);
    r.Field("listTime", listTime);
    r.Field("aniName", aniName);
  }
};

class PeopleManager : public engine::Behaviour<PeopleManager> {
 public:
  PeopleManager();

  std::vector<PeoplePath> listPath;  // at least two; currentPoint is not the last
  engine::Animator* myAnimator = nullptr;
  engine::Object* myCharater = nullptr;  // the figure that is moved and turned
  float speedMove = 2;
  std::string aniMove = "Walk";
  bool pathReverse = true;  // at the end walk back (true) or loop to the start
  bool runOneTime = false;  // walk once when sent off, then vanish
  engine::Object* effectDestroy = nullptr;  // template
  int currentPoint = 0;     // the starting waypoint
  bool directMove = true;

  // Walk state; not content.
  bool isMoving = false;
  float timeStand = 0;
  float countTimeStand = 0;
  engine::Object* nextPath = nullptr;
  std::string nowAniName;

  void Reflect(engine::Reflector& r) override;
};

}  // namespace game
