#pragma once
// The fire-truck dispatch: the call button and its states, the choice of the building a truck
// is sent to (the nearest still lacking firemen, by route length), the crew it carries, the
// gold truck, and the city's list of trucks.
//
// Its state stays in GameManager's fields (butFireCar, moneyCallFirecar, isGoldTruck,
// canCallFirecar, myFireCar, ...), which content, saves and the dump name; the dispatch is a
// view on them, like the wallet:
//   FireDispatch::Of(*gm).UpdateButtonFirecarState();
// GameManager keeps the handler names content binds (ButCallFirecar, ButFireCar, ...) and
// hands them here; the fire confirmation below asks for its truck with TruckCallAsked.
#include <string>

namespace engine {
class Object;
}

namespace game {

class BuildingManager;
class FireCarManager;
class GameManager;
enum class BuildingState;

class FireDispatch {
 public:
  // The game's one FireDispatch, made with it and held by its world (core/held_service.h).
  static FireDispatch& Of(GameManager& game);

  // The call button: ready exactly when no truck is on its way out, the price is covered
  // (or a gold truck is pending), an idle truck waits and a building lacks firemen.
  void UpdateButtonFirecarState();
  void SetButCallState(bool stateInput, const std::string& messageShow);
  void ButCallFirecar();
  // Pays price (nothing for a pending gold truck), sends the newest truck and starts the
  // spawn timer; false, with nothing paid or sent, when the wallet does not cover the price.
  bool CallTruck(const std::string& price);
  // Sends the newest truck to the nearest building in need, with its crew.
  void ButFireCar();

  bool CheckBuildingBurning() const;
  BuildingManager* GetTargetBuilding() const;
  // The first building of the current city in that state (quest rows point the camera there).
  engine::Object* GetBuildingState(BuildingState stateBuilding) const;
  // A truck that left the map leaves the city's list.
  void ListCarRemove(FireCarManager* carRemove);

  void ButGoldTruck();     // offers the gold truck for an advertisement
  void RewardGoldTruck();  // the next call is free, with a full crew

 private:
  template <class Service>
  friend Service& HeldService(GameManager& game);
  explicit FireDispatch(GameManager& game) : game_(game) {}
  GameManager& game_;
};

}  // namespace game
