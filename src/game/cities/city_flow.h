#pragma once
// The city flow: showing the current city, moving on to the next one or back to a visited
// one, and the badge awarded for a finished city.
//
// Its state stays in GameManager's fields (indexLevelMap, listShowNewMap, signNewMap, ...),
// which content and saves name; the flow is a view on them, like the wallet:
//   CityFlow::Of(*gm).ChangeLevelMapIndex(2);
// GameManager keeps the names content binds and the start-up calls (LoadLevelMap,
// ButChangeLevelMap, ShowBadgeLevel, ShowGuideNextCity) and hands them here.
namespace game {

class GameManager;

// The quest panel follows QuestsChanged: the collect-money rows' figures, or the whole list.
// Idempotent.
void ListenForQuestPanel(GameManager& game);

class CityFlow {
 public:
  // The game's one CityFlow, made with it and held by its world (core/held_service.h).
  static CityFlow& Of(GameManager& game);

  // Shows the current city alone: its trucks serve the call button, the camera goes to its
  // stored place, its quests are listed; then the CityShown fact.
  void LoadLevelMap();
  // The city button: on to the next city once this one is finished (or back to the first),
  // otherwise the global map.
  void ButChangeLevelMap();
  void ChangeLevelMap();
  // A city chosen on the global map; an index that names no city is logged and ignored.
  void ChangeLevelMapIndex(int indexLoad);
  // After each rebuild of the quest list: a finished city (not the last) whose new-city sign
  // has not been used shows the sign, records its badge and awards it 1.5 s later.
  void TestCityCompletion();
  void ShowBadgeLevel();
  // The current city's badge flies to its slot (or lands at once without the flight).
  void ShowBadge();
  void ShowGuideNextCity();

 private:
  template <class Service>
  friend Service& HeldService(GameManager& game);
  explicit CityFlow(GameManager& game) : game_(game) {}
  GameManager& game_;
};

}  // namespace game
