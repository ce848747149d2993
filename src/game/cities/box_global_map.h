#pragma once
// The global map panel: one entry per city, locked until the city was visited once.
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui.h"

namespace game {

class BoxGlobalMap : public engine::Behaviour<BoxGlobalMap> {
 public:
  // Entry buttons call "ButOpenLevelMap" + city index: a content handler carries no argument.
  static constexpr int kMaxEntryCalls = 16;

  BoxGlobalMap();

  // One image per city in city order; child 0 is its lock cover, child 1 its current marker.
  std::vector<engine::Image*> listLevelShow;
  engine::Color colorSelect = engine::Color::White();
  engine::Color colorUnselect{0.6f, 0.6f, 0.6f, 1};

  // Locks, tints and the current-city marker of every entry, as the panel opens.
  void CallStart();
  // A visited city's entry opens it (the current one is loaded again); a locked one does
  // nothing.
  void ButOpenLevelMap(int indexLevel);
  void ButCloseBox();

  void Reflect(engine::Reflector& r) override;
};

}  // namespace game
