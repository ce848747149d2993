#pragma once
// The manager upgrade panel (one manager's card, a level for money, a star for gold) and the
// fireman crew upgrade panel (a crew level for money, a crew star for gold, the boost).
#include <vector>

#include "engine/component.h"
#include "engine/ui.h"

namespace game {

class GameManager;

class BoxManagerUpgrade : public engine::Behaviour<BoxManagerUpgrade> {
 public:
  BoxManagerUpgrade();

  engine::Text* textClass = nullptr;
  engine::Text* textName = nullptr;
  engine::Text* textLevel = nullptr;
  engine::Text* textIncome = nullptr;
  engine::Text* textUpgrade = nullptr;
  // Template skill row: child 0 of its parent; its own child 0 holds the skill's text.
  engine::Object* skillItem = nullptr;
  std::vector<engine::Object*> listStars;  // holders; child 0 of each is the lit star
  engine::Image* iconFlag = nullptr;
  engine::Image* iconManager = nullptr;
  engine::Object* butUpgradeStar = nullptr;

  int myIndexManager = 0;  // set by code: the manager shown

  void CallStart(int indexManager);  // the caller shows the panel
  void ButUpgrade();
  void UpgradeStar();
  void ButCloseBox();

  void Reflect(engine::Reflector& r) override;

 private:
  void ShowFigures();
};

class BoxFiremanUpgrade : public engine::Behaviour<BoxFiremanUpgrade> {
 public:
  BoxFiremanUpgrade();

  engine::Text* textLevel = nullptr;
  engine::Text* textSpeedMove = nullptr;
  engine::Text* textSpeedFire = nullptr;
  engine::Text* textUpgrade = nullptr;
  std::vector<engine::Object*> listStars;  // holders; child 0 of each is the lit star
  engine::Object* butUpgradeStar = nullptr;
  engine::Object* butUseBoost = nullptr;

  void CallStart();
  void ButUpgrade();
  void UpgradeStar();
  void ButUseBoost();
  void ButCloseBox();

  void Reflect(engine::Reflector& r) override;

 private:
  void ShowStarsAndButton();
  void ShowCrewBonuses(const GameManager& gm);
};

}  // namespace game
