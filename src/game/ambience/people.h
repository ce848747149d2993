#pragma once
// Pedestrians: a figure walking a designer route of waypoints, standing a while at each with
// the waypoint's animation. A route is walked back and forth, in a loop, or once (the walker
// waits at its first waypoint until sent off, then vanishes at the end).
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
  // A walk-once pedestrian that reached its end. It is hidden rather than freed, because
  // buildings keep plain pointers to their onlookers.
  bool vanished = false;
  // The route breaks its rules (fewer than two waypoints, a start at the last one, a
  // waypoint or figure missing): logged once, and the pedestrian stays where it is.
  bool broken = false;

  void Start() override;
  void OnEnable() override;
  void Update() override;
  void Reflect(engine::Reflector& r) override;

  // Start walking towards nextPath.
  void SetMoving();
  // Cheer now and walk on timeDelay + 3 seconds later (an onlooker whose building's fire is out).
  void SetMoveDelay(float timeDelay);
  // The walker's jointed figure and its clips (people_look.cpp).
  void WriteLook();

 private:
  bool CheckRoute();
  void PlayAnimation(const std::string& aniName);
  void StandAtCurrentPoint();
  // Advances the route on reaching nextPath; false when the walk ended here (vanished).
  bool AdvanceRoute();
  void Vanish(engine::Object* at);
};

}  // namespace game
