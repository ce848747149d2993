#pragma once
// The manager list panel, its rows, and the question asked before a manager moves from one
// building to another. Designer data; the behaviour comes with the staff code.
#include <vector>

#include "engine/component.h"
#include "engine/ui.h"

namespace game {

class BoxBuildingUpgrade;
class BoxManagerList;

class BoxManagerList : public engine::Behaviour<BoxManagerList> {
 public:
  BoxManagerList();

  engine::Object* itemManager = nullptr;  // the row template: child 0 of the rows' parent
  engine::Object* showList = nullptr;
  engine::Object* showNoManager = nullptr;
  // The building panel that opened the list, or none in browse mode; set on every opening.
  BoxBuildingUpgrade* myBoxBuildingUpgrade = nullptr;

  void Reflect(engine::Reflector& r) override;
};

class ItemManager : public engine::Behaviour<ItemManager> {
 public:
  ItemManager();

  engine::Text* textClass = nullptr;
  engine::Text* textLevel = nullptr;
  std::vector<engine::Object*> listStars;  // picture k lit below the manager's stars
  engine::Image* flagManager = nullptr;
  engine::Image* iconManager = nullptr;
  engine::Object* showWorking = nullptr;

  // Set by code when the row is filled.
  int indexManager = 0;
  BoxManagerList* myBoxManagerList = nullptr;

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

  void Reflect(engine::Reflector& r) override;
};

}  // namespace game
