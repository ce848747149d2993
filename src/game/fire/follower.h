#pragma once
// Walks its object along the shortest road path between two nodes.
#include "engine/component.h"

namespace game {

class Graph;
class Node;

class Follower : public engine::Behaviour<Follower> {
 public:
  Graph* m_Graph = nullptr;
  Node* m_Start = nullptr;
  Node* m_End = nullptr;
  float m_Speed = 0.01f;  // world units per frame, not per second

  // Runtime state: the node being approached. The path itself comes with the behaviour.
  Node* m_Current = nullptr;

  void Reflect(engine::Reflector& r) override;
};

}  // namespace game
