#pragma once
// A building on a city street: its designer figures, its saved progress and its life cycle.
// A building starts clean, the player pays to set it on fire (burnt), trucks bring firemen
// who take the slots around it, and once enough of them spray the fire countdown runs; at its
// end the building is light and earns on its income record in GameManager::listRunProfit.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/reflect.h"
#include "engine/weak.h"
#include "game/core/quest.h"
#include "game/core/manager.h"

namespace engine {
class Object;
}

namespace game {

class FireManManager;
class Node;
class PeopleManager;
class TitleBuilding;
struct RunTimeProfit;

enum class BuildingState { clean = 0, burnt = 1, light = 2 };

// "clean", "burnt", "light".
const char* BuildingStateName(BuildingState state);

class BuildingManager : public engine::Behaviour<BuildingManager> {
 public:
  BuildingManager();

  engine::Object* buildClean = nullptr;
  engine::Object* buildBurnt = nullptr;
  engine::Object* buildFire = nullptr;  // its direct children shrink as the fire dies down
  engine::Object* buildLight = nullptr;
  engine::Object* pointTitle = nullptr;       // the label follows it on screen
  engine::Object* pointShowEffect = nullptr;  // where automatic earnings show their effect
  engine::Object* meshShow = nullptr;         // on screen or not decides effect and sound
  TitleBuilding* myTitle = nullptr;
  BuildingState buildState = BuildingState::clean;
  Node* myNode = nullptr;                // road node in front of the building
  engine::Object* pointFireMan = nullptr;  // each direct child is one fireman slot
  int numberFireman = 4;                 // units needed to put the fire out
  int countFireman = 0;                  // units arrived and spraying
  int numberFiremanRegister = 0;         // units dispatched, arrived or on the way
  std::vector<int> listIndexPointFireman;  // taken slots, oldest first; parallel to myFireman
  float timeBurning = 5;                 // nominal fire duration, seconds
  float runTimeBurning = 0;              // countdown left
  bool setFireTime = false;              // the countdown runs
  // Firemen at this building, oldest first. They remove themselves after the fire while
  // their entries stay, hence weak references.
  std::vector<engine::Weak<FireManManager>> myFireman;
  int idBuilding = 0;  // unique over all cities: it keys the saved state; 0 is the tutorial's
  std::string nameBuilding = "MAKET";
  std::string iconBuilding;  // sprite
  int levelBuilding = 1;
  std::string profitBuilding = "100";  // per cycle per level
  float timeCooldown = 10;             // cycle at level 1 without a manager
  std::string moneyBurnt = "0";        // price of setting the building on fire
  std::string moneyFireFight = "0";    // carried with the figures; nothing reads it
  int idManager = -1;                  // roster index, -1 for none
  int levelManagerCanAuto = 2;
  std::string costAutoEarn = "10000";
  std::string costUpgrade = "500";  // per level
  SkillManagement skillManagement = SkillManagement::Bakery_Management;
  int indexRunProfit = -1;  // this building's record in GameManager::listRunProfit
  engine::Object* effectConfettis = nullptr;
  std::vector<PeopleManager*> listPeoples;  // onlookers who cheer when the fire is out

  // ---- loading and saving ----
  // Reads the saved state and appends the income record (once, at GameManager's creation).
  void CallLoad();
  void LoadData();
  void SaveData();

  // ---- formulas ----
  std::string GetMoneyIncome(int levelInput) const;
  // Building income: own income at the current level plus the manager's share.
  std::string GetBuildingIncome() const;
  // What a collected cycle pays: the building income, doubled under the timed x2 boost.
  std::string GetCollectedIncome() const;
  float GetTimeCooldow(int levelInput) const;
  bool GetEarnAuto() const;
  std::string GetMoneyUpgrade(int levelInput) const;

  // ---- state machine ----
  void ChangeBuildingState(BuildingState newState);
  void NextBuildingState();
  void SetRunFireTime();
  // Pays the finished cycle; returns what was paid (doubled while the income boost runs).
  std::string SetClickEarnMoney();
  void ShowEffectConfettis();
  void DisableEffectConfettis();
  // The render models of its kind and state, and of its fire at `scale` (building_look.cpp).
  void WriteLook();
  void WriteFireLook(float scale);

  // ---- level and manager ----
  void UpdateLevelBuilding();
  void UpdateManager(int newIdManager);
  void UpdateLevelManager();
  void UpdateStarManager();
  void UpdateEarnAuto();

  // ---- fireman slots ----
  int NumberSlotFireman() const;
  int GetIndexSlotFireman();
  void RemoveOldFireman(int numberRemove);
  void UpdateNumberFireman();
  void SaveFireman(bool saveMoneyOffset);
  void LoadFireman();
  // Clears what an earlier fire left (counts, slots, firemen and their saved keys), so that a
  // building brought back to clean burns like a new one. Nothing to do in ordinary play,
  // where a building burns once.
  void ClearLastFire();

  // The income record, or nullptr before loading (or with an index outside the list).
  RunTimeProfit* Record() const;
  // The assigned roster entry, or nullptr for none or an index outside the roster.
  const ManagerCharacter* Manager() const;

  void Start() override;
  void Update() override;
  void Reflect(engine::Reflector& r) override;

 private:
  void FireOut();
  void SetFireScale(float scale);
};

// The mesh of a building kind: "building/bakery" for Bakery_Management.
std::string BuildingMeshName(SkillManagement kind);

}  // namespace game

template <>
struct engine::EnumNames<game::BuildingState> {
  static constexpr std::string_view names[] = {"clean", "burnt", "light"};
};
