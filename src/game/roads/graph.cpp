#include "game/roads/graph.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <queue>
#include <unordered_map>
#include <unordered_set>

#include "engine/object.h"

namespace game {

Node* Node::operator[](int index) const {
  if (index < 0 || index >= static_cast<int>(m_Connections.size()))
    throw std::out_of_range("connection " + std::to_string(index) + " of node '" + name() +
                            "' is outside 0.." + std::to_string(m_Connections.size()) + "-1");
  return m_Connections[index];
}

std::string Node::name() const { return object() != nullptr ? object()->name() : std::string(); }

engine::Vec3 Node::position() const {
  return object() != nullptr ? object()->position() : engine::Vec3();
}

// ---- PathD ---------------------------------------------------------------------------------

void PathD::Bake() {
  m_Length = 0;
  const std::unordered_set<const Node*> onPath(m_Nodes.begin(), m_Nodes.end());
  std::unordered_set<const Node*> measured;
  for (const Node* node : m_Nodes) {
    for (const Node* connection : node->connections()) {
      if (onPath.count(connection) != 0 && measured.count(connection) == 0)
        m_Length += engine::Distance(node->position(), connection->position());
    }
    measured.insert(node);
  }
}

std::string PathD::ToString() const {
  std::string names;
  for (size_t i = 0; i < m_Nodes.size(); ++i) {
    if (i > 0) names += ", ";
    names += m_Nodes[i] != nullptr ? m_Nodes[i]->name() : std::string();
  }
  return "Nodes: " + names + "\nLength: " + GeneralFloatText(m_Length);
}

std::string GeneralFloatText(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, result.ptr);
  for (char& c : text)
    if (c == 'e') c = 'E';
  return text;
}

// ---- the search ------------------------------------------------------------------------------
//
// The order a stable re-sort leaves the unvisited nodes in is reproduced with a heap keyed by
// (distance, label). Labels start as the designer order. A node lowered in an expansion moves
// behind every node that already had its new distance (they stood before it at the last sort,
// where it still had a larger one), so it gets a label larger than any given out so far; the
// nodes lowered in the same expansion keep among themselves the order of their keys before it.
// tests/fire compares this with a literal re-sorting search on random graphs full of ties.

namespace {

struct HeapEntry {
  float distance;
  uint64_t label;
  int node;
  bool operator>(const HeapEntry& other) const {
    if (distance != other.distance) return distance > other.distance;
    return label > other.label;
  }
};

std::string NameOf(const Node* node) { return node != nullptr ? node->name() : std::string("(none)"); }

}  // namespace

PathD Graph::GetShortestPath(Node* start, Node* end) const {
  if (start == nullptr) throw ArgumentNullError("GetShortestPath: start is null");
  if (end == nullptr) throw ArgumentNullError("GetShortestPath: end is null");

  PathD path;
  if (start == end) {
    path.m_Nodes.push_back(start);
    return path;
  }

  const int count = static_cast<int>(m_Nodes.size());
  std::unordered_map<const Node*, int> indexOf;
  indexOf.reserve(m_Nodes.size() + 1);
  for (int i = 0; i < count; ++i) {
    if (!indexOf.emplace(m_Nodes[i], i).second)
      throw RoadGraphError("node '" + NameOf(m_Nodes[i]) + "' is listed twice in the road network '" +
                           (object() ? object()->Path() : std::string()) + "'");
  }
  // A start outside the network gets a distance but never a place among the unvisited.
  int startIndex = count;
  if (auto found = indexOf.find(start); found != indexOf.end())
    startIndex = found->second;
  else
    indexOf.emplace(start, count);
  const auto endFound = indexOf.find(end);
  const int endIndex = endFound != indexOf.end() ? endFound->second : -1;

  std::vector<Node*> nodeAt(m_Nodes);
  nodeAt.push_back(start);
  std::vector<float> distance(count + 1, kUnvisitedDistance);
  std::vector<int> predecessor(count + 1, -1);
  std::vector<uint64_t> label(count + 1, 0);
  std::vector<char> unvisited(count + 1, 0);
  distance[startIndex] = 0;

  std::priority_queue<HeapEntry, std::vector<HeapEntry>, std::greater<>> heap;
  for (int i = 0; i < count; ++i) {
    label[i] = static_cast<uint64_t>(i);
    unvisited[i] = 1;
    heap.push({distance[i], label[i], i});
  }
  uint64_t nextLabel = static_cast<uint64_t>(count);

  struct Lowered {
    int node;
    float oldDistance;
    uint64_t oldLabel;
  };
  std::vector<Lowered> lowered;

  int current = -1;
  bool reachedEnd = false;
  while (!heap.empty()) {
    const HeapEntry top = heap.top();
    heap.pop();
    if (!unvisited[top.node] || top.label != label[top.node]) continue;  // superseded entry
    current = top.node;
    unvisited[current] = 0;
    if (current == endIndex) {
      reachedEnd = true;
      break;
    }
    const Node* from = nodeAt[current];
    lowered.clear();
    for (Node* neighbour : from->connections()) {
      const auto found = indexOf.find(neighbour);
      if (found == indexOf.end())
        throw RoadGraphError("node '" + NameOf(from) + "' connects to '" + NameOf(neighbour) +
                             "', which is not in the road network");
      const int next = found->second;
      const float candidate =
          engine::Distance(from->position(), neighbour->position()) + distance[current];
      if (candidate < distance[next]) {
        const bool already = std::any_of(lowered.begin(), lowered.end(),
                                         [next](const Lowered& l) { return l.node == next; });
        if (!already) lowered.push_back({next, distance[next], label[next]});
        distance[next] = candidate;
        predecessor[next] = current;
      }
    }
    std::sort(lowered.begin(), lowered.end(), [](const Lowered& a, const Lowered& b) {
      if (a.oldDistance != b.oldDistance) return a.oldDistance < b.oldDistance;
      return a.oldLabel < b.oldLabel;
    });
    for (const Lowered& l : lowered) {
      label[l.node] = nextLabel++;
      if (unvisited[l.node]) heap.push({distance[l.node], label[l.node], l.node});
    }
  }

  if (reachedEnd) {
    int node = current;
    while (predecessor[node] != -1) {
      path.m_Nodes.push_back(nodeAt[node]);
      node = predecessor[node];
    }
    path.m_Nodes.push_back(nodeAt[node]);
    std::reverse(path.m_Nodes.begin(), path.m_Nodes.end());
  }
  path.Bake();
  return path;
}

}  // namespace game
