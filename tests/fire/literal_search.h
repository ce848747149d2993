#pragma once
// The shortest-path search written out literally: the unvisited list is stable-sorted by
// tentative distance at every step and the first node is taken. Slow on purpose; the game's
// heap-based search must agree with it on every graph, equal-length ties included.
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "game/roads/graph.h"

namespace firetest {

inline game::PathD LiteralShortestPath(const game::Graph& graph, game::Node* start, game::Node* end) {
  using game::Node;
  if (start == nullptr || end == nullptr) throw game::ArgumentNullError("null node");
  game::PathD path;
  if (start == end) {
    path.m_Nodes.push_back(start);
    return path;
  }
  std::vector<Node*> unvisited;
  std::unordered_map<Node*, Node*> previous;
  std::unordered_map<Node*, float> distances;
  for (Node* node : graph.nodes()) {
    if (!distances.emplace(node, game::kUnvisitedDistance).second)
      throw game::RoadGraphError("duplicate node");
    unvisited.push_back(node);
  }
  distances[start] = 0;
  while (!unvisited.empty()) {
    std::vector<Node*> sorted(unvisited);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](Node* a, Node* b) { return distances.at(a) < distances.at(b); });
    unvisited = std::move(sorted);
    Node* current = unvisited.front();
    unvisited.erase(unvisited.begin());
    if (current == end) {
      while (previous.count(current) != 0) {
        path.m_Nodes.insert(path.m_Nodes.begin(), current);
        current = previous[current];
      }
      path.m_Nodes.insert(path.m_Nodes.begin(), current);
      break;
    }
    for (Node* neighbour : current->connections()) {
      const auto found = distances.find(neighbour);
      if (found == distances.end()) throw game::RoadGraphError("unknown node");
      const float candidate =
          engine::Distance(current->position(), neighbour->position()) + distances[current];
      if (candidate < found->second) {
        found->second = candidate;
        previous[neighbour] = current;
      }
    }
  }
  path.Bake();
  return path;
}

}  // namespace firetest
