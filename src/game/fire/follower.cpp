#include "game/fire/follower.h"

#include "engine/reflect.h"
#include "game/fire/graph.h"

namespace game {

void Follower::Reflect(engine::Reflector& r) {
  r.Field("m_Graph", m_Graph);
  r.Field("m_Start", m_Start);
  r.Field("m_End", m_End);
  r.Field("m_Speed", m_Speed);
}

}  // namespace game
