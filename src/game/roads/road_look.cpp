// The roads of a city as a render model: every two-way street once, and the junctions.
#include <algorithm>
#include <set>

#include "engine/object.h"
#include "engine/render_model.h"
#include "game/roads/graph.h"

namespace game {

void Graph::Start() {
  engine::RoadNetwork& roads = engine::RenderModel<engine::RoadNetwork>(*object());
  roads.segments.clear();
  roads.junctions.clear();
  std::set<std::pair<const Node*, const Node*>> done;
  std::vector<float> lengths;
  for (Node* n : m_Nodes) {
    if (n == nullptr || n->object() == nullptr) continue;
    roads.junctions.push_back(n->position());
    for (Node* m : n->m_Connections) {
      if (m == nullptr || m->object() == nullptr) continue;
      // A two-way road is one strip of asphalt.
      auto key = n < m ? std::pair<const Node*, const Node*>{n, m} : std::pair<const Node*, const Node*>{m, n};
      if (!done.insert(key).second) continue;
      roads.segments.push_back({n->position(), m->position()});
      lengths.push_back(engine::Distance(n->position(), m->position()));
    }
  }
  // The width follows the block size: a typical road is about a third of a block wide.
  if (!lengths.empty()) {
    std::nth_element(lengths.begin(), lengths.begin() + lengths.size() / 2, lengths.end());
    roads.width = 2 * engine::Clamp(lengths[lengths.size() / 2] * 0.16f, 0.6f, 1.6f);
  }
}

}  // namespace game
