#pragma once
// Walks its object along the shortest road path between two nodes, a fixed step per frame.
#include "engine/component.h"
#include "engine/routine.h"
#include "game/roads/graph.h"

namespace game {

class Follower : public engine::Behaviour<Follower> {
 public:
  Graph* m_Graph = nullptr;
  Node* m_Start = nullptr;
  Node* m_End = nullptr;
  float m_Speed = 0.01f;  // world units per frame, not per second

  // Runtime state.
  PathD m_Path;
  Node* m_Current = nullptr;  // the node being approached, or none

  // From the path's first node along every node of it. An empty path logs an error and
  // leaves the object where it is.
  void Follow(const PathD& path);

  void Start() override;
  void Update() override;
  void Reflect(engine::Reflector& r) override;

 private:
  engine::Routine FollowPath();
  engine::RoutineId routine_ = 0;
};

}  // namespace game
