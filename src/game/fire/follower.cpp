/*
 * Moves an object node by node along a road route. Start computes the route, and Follow puts the
 * object on its first node and starts the FollowPath routine. The routine only chooses m_Current
 * and waits for arrival, while Update does the moving towards it.
 */
#include "game/fire/follower.h"

#include <vector>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "game/fire/fire_car_manager.h"

namespace game {

namespace {
// Compares the squared distance, so the limit of 1e-10 means within 0.00001 units.
bool AtNode(const engine::Object& object, const Node& node) {
  const engine::Vec3 d = object.position() - node.position();
  return engine::Dot(d, d) < 1e-10f;
}
}  // namespace

void Follower::Start() {
  m_Path = RouteOrEmpty(m_Graph, m_Start, m_End);
  Follow(m_Path);
}

void Follower::Follow(const PathD& path) {
  // The old routine must end first, or two of them would both write m_Current.
  if (routine_ != 0) StopRoutine(routine_);
  routine_ = 0;
  m_Path = path;
  m_Current = nullptr;
  if (m_Path.nodes().empty()) {
    engine::Log::Error("follower '" + object()->Path() + "' got an empty path");
    return;
  }
  object()->SetPosition(m_Path.nodes().front()->position());
  routine_ = StartRoutine(FollowPath());
}

engine::Routine Follower::FollowPath() {
  // Walks a copy of the node list, so the loop does not depend on m_Path staying unchanged between
  // frames.
  const std::vector<Node*> nodes = m_Path.nodes();
  for (Node* node : nodes) {
    m_Current = node;
    while (!AtNode(*object(), *node)) co_await engine::NextFrame();
  }
  m_Current = nullptr;
  routine_ = 0;
}

void Follower::Update() {
  if (m_Current == nullptr) return;
  object()->SetPosition(engine::MoveTowards(object()->position(), m_Current->position(), m_Speed));
}

void Follower::Reflect(engine::Reflector& r) {
  r.Field("m_Graph", m_Graph);
  r.Field("m_Start", m_Start);
  r.Field("m_End", m_End);
  r.Field("m_Speed", m_Speed);
}

}  // namespace game
