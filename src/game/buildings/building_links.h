#pragma once
// The building panel's two ways into the staff's panels, which stand above the buildings in
// the folder order: the manager list (to place a manager on the panel's building) and the
// card of the building's own manager. The staff code installs both when it registers its
// components, so buildings build, run and test without it; an entry left empty does nothing.
// Everything else the buildings ask of other folders is a direct call (through GameManager or
// a class declared here) or a fact on the event channel (core/events.h).
#include <functional>

namespace game {

class BoxBuildingUpgrade;

struct BuildingLinks {
  // Open the manager list for the upgrade panel / the manager upgrade panel for a manager.
  std::function<void(BoxBuildingUpgrade&)> openManagerList;
  std::function<void(int indexManager)> openManagerUpgrade;
};

// The one set of links of the game.
BuildingLinks& Links();

}  // namespace game
