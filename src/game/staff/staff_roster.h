#pragma once
// The staff roster: each manager's saved level, stars and ownership, the two money formulas
// of a manager, the walks that push a changed manager into every building it runs, the
// fireman crew's saved level and stars and the price of its next level, and the two staff
// buttons of the main screen.
//
// Its state stays in GameManager's fields (listManager, levelFireman, starFireman,
// upgradeFireman, boxManagerList, ...), which content, saves and the dump name; the roster is
// a view on them, like the wallet:
//   StaffRoster::Of(*gm).UpdateStarManager(3);
// GameManager keeps the handler names content binds (ButManagerList, ButFiremanUpgrade) and
// the roster names the rewards use, and hands them here; a manager's income, which the
// buildings below read, is GameManager's own (GetManagerMoneyIncome, core/income.cpp).
#include <string>

namespace game {

class GameManager;

class StaffRoster {
 public:
  // The game's one StaffRoster, made with it and held by its world (core/held_service.h).
  static StaffRoster& Of(GameManager& game);

  // The saved level, stars and ownership; the authored values are the defaults, and a stored
  // value out of range reads as the default with a warning.
  void LoadManager();
  // Store and flush one manager's level / stars / ownership; a position naming no manager
  // is logged and ignored.
  void UpdateLevelManager(int indexManager);
  void UpdateStarManager(int indexManager);
  void UpdateUnlockManager(int indexManager);
  // The per-level base times the level; "0" for no such manager or a level below 1.
  std::string GetManagerMoneyIncome(int levelInput, int indexManager) const;
  std::string GetManagerMoneyUpgrade(int levelInput, int indexManager) const;
  // Push a manager's new level / stars into every building it runs, in every city.
  void UpdateIncomeBuilding(int idManager);
  void UpdateCooldownBuilding(int idManager);

  // The crew's level and stars, stored and flushed, and the level shown on the main screen.
  void UpdateFiremanData();
  std::string GetFiremanMoneyUpgrade() const;

  void ButManagerList();     // the manager list, every manager shown
  void ButFiremanUpgrade();  // the crew panel

 private:
  template <class Service>
  friend Service& HeldService(GameManager& game);
  explicit StaffRoster(GameManager& game) : game_(game) {}
  GameManager& game_;
};

}  // namespace game
