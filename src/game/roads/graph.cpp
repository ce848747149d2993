#include "game/roads/graph.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <functional>
#include <unordered_map>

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
  // Every connection from a node of the path to a node of the path not before it (the node
  // itself included), in path order: each pair measured once, from its earlier node. The path
  // is short, so looking the nodes up along it is cheaper than hashing them.
  m_Length = 0;
  for (size_t i = 0; i < m_Nodes.size(); ++i) {
    const Node* node = m_Nodes[i];
    for (const Node* connection : node->connections()) {
      const auto first = std::find(m_Nodes.begin(), m_Nodes.end(), connection);
      if (first != m_Nodes.end() && static_cast<size_t>(first - m_Nodes.begin()) >= i)
        m_Length += engine::Distance(node->position(), connection->position());
    }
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

std::string NameOf(const Node* node) { return node != nullptr ? node->name() : std::string("(none)"); }

}  // namespace

const Graph::Baked& Graph::Network() const {
  Baked& b = baked_;
  bool same = bakedValid_ && b.nodes == m_Nodes;
  for (size_t i = 0; same && i < m_Nodes.size(); ++i) {
    const Node* n = m_Nodes[i];
    const auto& links = n->connections();
    same = n->position() == b.places[i] && links.size() == b.firstEdge[i + 1] - b.firstEdge[i] &&
           std::equal(links.begin(), links.end(), b.edgeNode.begin() + static_cast<long>(b.firstEdge[i]));
  }
  if (same) return b;
  b.nodes = m_Nodes;
  b.places.clear();
  b.firstEdge.clear();
  b.edgeNode.clear();
  b.edgeTo.clear();
  b.edgeLength.clear();
  b.duplicate = -1;
  std::unordered_map<const Node*, int> indexOf;
  indexOf.reserve(m_Nodes.size());
  for (int i = 0; i < static_cast<int>(m_Nodes.size()); ++i)
    if (!indexOf.emplace(m_Nodes[i], i).second && b.duplicate < 0) b.duplicate = i;
  for (const Node* n : m_Nodes) {
    b.places.push_back(n->position());
    b.firstEdge.push_back(b.edgeNode.size());
    for (Node* link : n->connections()) {
      auto found = indexOf.find(link);
      b.edgeNode.push_back(link);
      b.edgeTo.push_back(found != indexOf.end() ? found->second : -1);
      // The very sum the search used to make at each relaxation, so routes stay the same.
      b.edgeLength.push_back(found != indexOf.end() ? engine::Distance(n->position(), link->position()) : 0);
    }
  }
  b.firstEdge.push_back(b.edgeNode.size());
  bakedValid_ = true;
  return b;
}

PathD Graph::GetShortestPath(Node* start, Node* end) const {
  PathD path;
  ShortestPathInto(start, end, path);
  return path;
}

void Graph::ShortestPathInto(Node* start, Node* end, PathD& path) const {
  path.m_Nodes.clear();
  path.m_Length = 0;
  if (start == nullptr) throw ArgumentNullError("GetShortestPath: start is null");
  if (end == nullptr) throw ArgumentNullError("GetShortestPath: end is null");

  if (start == end) {
    path.m_Nodes.push_back(start);
    return;
  }

  const Baked& net = Network();
  const int count = static_cast<int>(m_Nodes.size());
  if (net.duplicate >= 0)
    throw RoadGraphError("node '" + NameOf(m_Nodes[net.duplicate]) + "' is listed twice in the road network '" +
                         (object() ? object()->Path() : std::string()) + "'");
  auto indexOf = [&](const Node* node) {
    auto it = std::find(net.nodes.begin(), net.nodes.end(), node);
    return it == net.nodes.end() ? -1 : static_cast<int>(it - net.nodes.begin());
  };
  // A start outside the network gets a distance but never a place among the unvisited.
  int startIndex = indexOf(start);
  const bool startOutside = startIndex < 0;
  if (startOutside) startIndex = count;
  const int endIndex = end == start ? startIndex : indexOf(end);

  Search& s = search_;
  s.nodeAt.assign(m_Nodes.begin(), m_Nodes.end());
  s.nodeAt.push_back(start);
  s.distance.assign(count + 1, kUnvisitedDistance);
  s.predecessor.assign(count + 1, -1);
  s.label.assign(count + 1, 0);
  s.unvisited.assign(count + 1, 0);
  std::vector<Node*>& nodeAt = s.nodeAt;
  std::vector<float>& distance = s.distance;
  std::vector<int>& predecessor = s.predecessor;
  std::vector<uint64_t>& label = s.label;
  std::vector<char>& unvisited = s.unvisited;
  distance[startIndex] = 0;

  // A min-heap on (distance, label), as std::priority_queue with std::greater keeps it.
  std::vector<HeapItem>& heap = s.heap;
  heap.clear();
  const auto later = std::greater<>();
  auto push = [&](HeapItem item) {
    heap.push_back(item);
    std::push_heap(heap.begin(), heap.end(), later);
  };
  for (int i = 0; i < count; ++i) {
    label[i] = static_cast<uint64_t>(i);
    unvisited[i] = 1;
    push({distance[i], label[i], i});
  }
  uint64_t nextLabel = static_cast<uint64_t>(count);

  std::vector<Search::Lowered>& lowered = s.lowered;

  int current = -1;
  bool reachedEnd = false;
  while (!heap.empty()) {
    std::pop_heap(heap.begin(), heap.end(), later);
    const HeapItem top = heap.back();
    heap.pop_back();
    if (!unvisited[top.node] || top.label != label[top.node]) continue;  // superseded entry
    current = top.node;
    unvisited[current] = 0;
    if (current == endIndex) {
      reachedEnd = true;
      break;
    }
    const Node* from = nodeAt[current];
    lowered.clear();
    // The start from outside the network is measured here; the network's roads were baked.
    const size_t edgeCount = current < count ? net.firstEdge[current + 1] - net.firstEdge[current] : from->connections().size();
    for (size_t e = 0; e < edgeCount; ++e) {
      const size_t at = current < count ? net.firstEdge[current] + e : 0;
      Node* neighbour = current < count ? net.edgeNode[at] : from->connections()[e];
      int next = current < count ? net.edgeTo[at] : indexOf(neighbour);
      if (next < 0 && startOutside && neighbour == start) next = count;  // a road back to the outside start
      if (next < 0)
        throw RoadGraphError("node '" + NameOf(from) + "' connects to '" + NameOf(neighbour) +
                             "', which is not in the road network");
      const float length = current < count ? net.edgeLength[at] : engine::Distance(from->position(), neighbour->position());
      const float candidate = length + distance[current];
      if (candidate < distance[next]) {
        const bool already = std::any_of(lowered.begin(), lowered.end(),
                                         [next](const Search::Lowered& l) { return l.node == next; });
        if (!already) lowered.push_back({next, distance[next], label[next]});
        distance[next] = candidate;
        predecessor[next] = current;
      }
    }
    std::sort(lowered.begin(), lowered.end(), [](const Search::Lowered& a, const Search::Lowered& b) {
      if (a.oldDistance != b.oldDistance) return a.oldDistance < b.oldDistance;
      return a.oldLabel < b.oldLabel;
    });
    for (const Search::Lowered& l : lowered) {
      label[l.node] = nextLabel++;
      if (unvisited[l.node]) push({distance[l.node], label[l.node], l.node});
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
}

}  // namespace game
