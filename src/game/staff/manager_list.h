#pragma once
// The manager list panel, its rows, and the question asked before a manager moves from one
// building to another.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ui.h"
#include "game/core/manager.h"

namespace game {

class BoxBuildingUpgrade;
class ItemManager;

class BoxManagerList : public engine::Behaviour<BoxManagerList> {
 public:
  BoxManagerList();

  engine::Object* itemManager = nullptr;  // the row template: child 0 of the rows' parent
  engine::Object* showList = nullptr;
  engine::Object* showNoManager = nullptr;
  // The building panel that opened the list, or none in browse mode; set on every opening.
  BoxBuildingUpgrade* myBoxBuildingUpgrade = nullptr;

  // Fills the rows: with no opener the list browses, otherwise it places on the opener's
  // building. The caller shows the panel.
  void CallStart(BoxBuildingUpgrade* boxBuildingUpgrade, bool showAll, SkillManagement typeSkill);
  // After a manager's level or stars changed: its row and the buildings it runs.
  void UpdateItemManager(int indexManager);
  void ButManagerClick(int indexManager);
  void ApplyManager(int indexManager);
  void ButCloseBox();

  void Reflect(engine::Reflector& r) override;

 private:
  engine::Object* Rows() const;  // the template's parent, or none
  void FillRow(ItemManager& row, int indexManager);
};

class ItemManager : public engine::Behaviour<ItemManager> {
 public:
  ItemManager();

  engine::Text* textName = nullptr;  // who the manager is (optional: rows without one show the class only)
  engine::Text* textClass = nullptr;
  engine::Text* textLevel = nullptr;
  std::vector<engine::Object*> listStars;  // picture k lit below the manager's stars
  engine::Image* flagManager = nullptr;
  engine::Image* iconManager = nullptr;
  engine::Object* showWorking = nullptr;

  // Set by code when the row is filled.
  int indexManager = 0;
  BoxManagerList* myBoxManagerList = nullptr;

  void ButItemClick();
  void Reflect(engine::Reflector& r) override;
};

class BoxConfirmManager : public engine::Behaviour<BoxConfirmManager> {
 public:
  BoxConfirmManager();

  engine::Image* iconBuilding = nullptr;
  engine::Image* iconManager = nullptr;
  engine::Text* textInformation = nullptr;

  // Set by code when the question is asked.
  BoxManagerList* myBoxManagerList = nullptr;
  int indexManager = 0;

  void ShowBox(BoxManagerList* boxManagerList, int indexMana, const std::string& iconBuild,
               const std::string& iconMana, const std::string& content);
  void ButConfirm();
  void ButCloseBox();
  void Reflect(engine::Reflector& r) override;
};

}  // namespace game
