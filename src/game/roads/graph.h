#pragma once
// The road network of one city: waypoint nodes with directed connections, the shortest-path
// search over it and the route it returns.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/reflect.h"

namespace game {

// A search asked for a route from or to no node at all.
class ArgumentNullError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// The road content breaks the network's rules: a node listed twice, or a connection to a node
// that is not part of the network.
class RoadGraphError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Node : public engine::Behaviour<Node> {
 public:
  std::vector<Node*> m_Connections;  // directed: A -> B says nothing of B -> A

  const std::vector<Node*>& connections() const { return m_Connections; }
  // The connection at `index`; std::out_of_range outside 0 .. count - 1.
  Node* operator[](int index) const;

  // The scene object's name and world position.
  std::string name() const;
  engine::Vec3 position() const;

  void Reflect(engine::Reflector& r) override { r.Field("m_Connections", m_Connections); }
};

// One route: its nodes from first to last and its length in world units.
class PathD {
 public:
  std::vector<Node*> m_Nodes;
  float m_Length = 0;

  virtual ~PathD() = default;
  const std::vector<Node*>& nodes() const { return m_Nodes; }
  float length() const { return m_Length; }
  // Recomputes m_Length: every connection between two nodes of the path, measured once from
  // the earlier node of the pair.
  virtual void Bake();
  // "Nodes: A, B\nLength: 12.5", for debugging.
  virtual std::string ToString() const;
};

// An entry of the search's heap: a node with its distance and its place on equal distances.
struct HeapItem {
  float distance;
  uint64_t label;
  int node;
  bool operator>(const HeapItem& other) const {
    if (distance != other.distance) return distance > other.distance;
    return label > other.label;
  }
};

class Graph : public engine::Behaviour<Graph> {
 public:
  std::vector<Node*> m_Nodes;  // every node once, in designer order

  const std::vector<Node*>& nodes() const { return m_Nodes; }

  // Dijkstra's search whose visiting order on equal distances is that of a stable re-sort of
  // the unvisited nodes at every step (earlier in the previous order first), with strict
  // relaxation, so equal-length routes resolve the same way on every run. An `end` that the
  // network holds but `start` cannot reach gives the one-node route [end]; an `end` outside
  // the network gives an empty route. ArgumentNullError for a null node; RoadGraphError for
  // content that breaks the network's rules.
  PathD GetShortestPath(Node* start, Node* end) const;
  // The same route into `out` (its lists reused, so a search allocates nothing once they
  // and the network's own working lists have grown). `out` is emptied first.
  void ShortestPathInto(Node* start, Node* end, PathD& out) const;

  // Writes the roads' render model (fire_look.cpp).
  void Start() override;
  void Reflect(engine::Reflector& r) override { r.Field("m_Nodes", m_Nodes); }

 private:
  // The network as the search reads it: node indices, each node's connections as indices
  // (-1: a node outside the network) and road lengths, made on the first search and again
  // only when the nodes, their connections or their places change.
  struct Baked {
    std::vector<Node*> nodes;
    std::vector<engine::Vec3> places;
    std::vector<size_t> firstEdge;  // per node, then one past the last edge
    std::vector<Node*> edgeNode;
    std::vector<int> edgeTo;
    std::vector<float> edgeLength;
    int duplicate = -1;  // a node listed twice (the search refuses the network)
  };
  const Baked& Network() const;
  // The search's working lists, kept between searches.
  struct Search {
    std::vector<Node*> nodeAt;
    std::vector<float> distance;
    std::vector<int> predecessor;
    std::vector<uint64_t> label;
    std::vector<char> unvisited;
    std::vector<HeapItem> heap;  // a binary heap (std::push_heap) ordered by HeapItem::operator>
    struct Lowered {
      int node;
      float oldDistance;
      uint64_t oldLabel;
    };
    std::vector<Lowered> lowered;
  };
  mutable Search search_;
  mutable Baked baked_;
  mutable bool bakedValid_ = false;
};

// The largest finite float: the distance of a node not reached yet. Adding a road length to it
// never gives a smaller value, so such a node never shortens another's route.
inline constexpr float kUnvisitedDistance = 3.4028235e38f;

// A float in its shortest general form ("12.5", "0", "3.4028235E+38").
std::string GeneralFloatText(float value);

}  // namespace game
