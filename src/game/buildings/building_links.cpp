/*
 * Hands out one shared BuildingLinks, created empty on first call.
 */
#include "game/buildings/building_links.h"

namespace game {

BuildingLinks& Links() {
  static BuildingLinks links;
  return links;
}

}  // namespace game
