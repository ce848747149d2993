#pragma once
// What the city code asks of code in other folders: the badge flight (ambience).
// That code installs its entry when it registers its components; an entry left empty falls
// back to the behaviour noted beside it, so cities build, run and test without it.
#include <functional>
#include <string>

namespace engine {
class Object;
}

namespace game {

struct CityLinks {

  // ---- ambience: start the flight of a badge copied from the template, showing the badge
  // picture. Empty: the badge slot takes the picture at once and the copy goes after 2 s.
  std::function<void(engine::Object& badge, const std::string& iconBadge)> startBadge;
};

// The one set of city links of the game.
CityLinks& CityHooks();

// Installs the cities' entries in the buildings' links (the quest list refresh). Idempotent.
void RegisterCityLinks();

}  // namespace game
