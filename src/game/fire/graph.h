#pragma once
// The road network of one city: waypoint nodes with directed connections. The shortest-path
// search comes with the fire-response code.
#include <vector>

#include "engine/component.h"
#include "engine/reflect.h"

namespace game {

class Node : public engine::Behaviour<Node> {
 public:
  std::vector<Node*> m_Connections;  // directed: A -> B says nothing of B -> A

  const std::vector<Node*>& connections() const { return m_Connections; }

  void Reflect(engine::Reflector& r) override { r.Field("m_Connections", m_Connections); }
};

class Graph : public engine::Behaviour<Graph> {
 public:
  std::vector<Node*> m_Nodes;  // every node once, in designer order

  const std::vector<Node*>& nodes() const { return m_Nodes; }

  void Reflect(engine::Reflector& r) override { r.Field("m_Nodes", m_Nodes); }
};

}  // namespace game
