#pragma once
// The buildings' small town grown into a row of cities: each city with its quests, the quest
// panel with its row template, the reward card, the new-city sign, the input lock, the
// next-city guide, the badge template, the global map and a camera controller. It can be
// launched again on the same store to play a restart.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "buildings/town.h"
#include "engine/object.h"
#include "engine/ui.h"
#include "game/cities/box_global_map.h"
#include "game/cities/quest_show.h"
#include "game/core/camera_manager.h"
#include "game/rewards/loot_box.h"

namespace cities_test {

using namespace game;
using buildings_test::Town;

// A quest with a name, progress and reward; the rest as the record's defaults.
inline QuestInfor Q(TypeQuest type, int64_t target, int64_t current = 0, TypeReward reward = TypeReward::Gold,
                    int valueReward = 10, int indexReward = 0) {
  QuestInfor quest;
  quest.nameQuest = "Quest";
  quest.typeQuest = type;
  quest.targetValue = target;
  quest.currentValue = current;
  quest.iconQuest = "Icon";
  quest.typeReward = reward;
  quest.valueReward = valueReward;
  quest.indexReward = indexReward;
  return quest;
}

struct CitySetup {
  // Quests per city; the number of lists is the number of cities (city 0 has the buildings).
  std::vector<std::vector<QuestInfor>> quests{{}, {}};
  std::vector<ManagerCharacter> roster;
  int buildings = 2;
};

class CityGame : public ::testing::Test {
 public:
  engine::MemoryStore store;
  std::unique_ptr<Town> town;
  CitySetup setup;

  // The scene's pieces, refreshed at each launch.
  engine::Object* rows = nullptr;
  engine::Object* rewards = nullptr;
  engine::Object* sign = nullptr;
  engine::Object* lockAll = nullptr;
  engine::Object* nextLevel = nullptr;
  engine::Object* containBadge = nullptr;
  engine::Object* globalMapObject = nullptr;
  BoxGlobalMap* globalMap = nullptr;
  CameraManager* camera = nullptr;

  CityGame() {
  }
  ~CityGame() override {
    town.reset();
  }

  // A first launch on a save that holds the setup's quest progress.
  void Launch() {
    for (int c = 0; c < static_cast<int>(setup.quests.size()); ++c)
      for (int k = 0; k < static_cast<int>(setup.quests[c].size()); ++k) {
        const QuestInfor& quest = setup.quests[c][k];
        const std::string city = "City" + std::to_string(c);
        store.SetString(KeyQuestCurrent(city, k), std::to_string(quest.currentValue));
        store.SetInt(KeyQuestIsDone(city, k), quest.isDone);
      }
    store.Flush();
    Restart();
  }
  // Quit and start again on the same save.
  void Restart() {
    if (town) town->world.ApplicationQuit();
    town.reset();
    buildings_test::TownOptions options;
    options.buildings = setup.buildings;
    options.before = [this](Town& t) { Build(t); };
    town = std::make_unique<Town>(store, options);
    town->Frame();
  }

  GameManager& gm() { return *town->gm; }
  engine::World& world() { return town->world; }
  LevelMap& city(int i) { return *gm().listLevelMap.at(i)->GetComponent<LevelMap>(); }
  void Run(float seconds) { town->Run(seconds); }

  // The rows on show, top first.
  std::vector<QuestShow*> Rows() const {
    std::vector<QuestShow*> shown;
    for (int i = 1; i < rows->ChildCount(); ++i)
      if (rows->Child(i)->activeSelf() && !rows->Child(i)->isDying())
        shown.push_back(rows->Child(i)->GetComponent<QuestShow>());
    return shown;
  }
  std::vector<int> ShownQuests() const {
    std::vector<int> indices;
    for (QuestShow* row : Rows()) indices.push_back(row->indexQuest);
    return indices;
  }
  CardReward* ShownCard() const {
    for (int i = rewards->ChildCount() - 1; i >= 1; --i)
      if (rewards->Child(i)->activeSelf()) return rewards->Child(i)->GetComponent<CardReward>();
    return nullptr;
  }
  int Count(const std::string& event) const { return town->analytics.Count(event); }
  const engine::RecordingAnalytics::Event& LastEvent() const { return town->analytics.events().back(); }
  bool Played(const std::string& clip) {
    for (const std::string& played : world().audio().ClipsPlayed())
      if (played == clip) return true;
    return false;
  }

 private:
  engine::Object* Child(engine::Object* parent, const std::string& name, bool active = true) {
    engine::Object* o = building_->Create(name, parent);
    o->SetActive(active);
    return o;
  }
  engine::Text* TextUnder(engine::Object* parent, const std::string& name) {
    return Child(parent, name)->AddComponent<engine::Text>();
  }
  engine::Image* ImageUnder(engine::Object* parent, const std::string& name, bool active = true) {
    return Child(parent, name, active)->AddComponent<engine::Image>();
  }
  engine::World* building_ = nullptr;  // the world being built (town is not set yet)

  void Build(Town& t) {
    GameManager& g = *t.gm;
    engine::World& w = t.world;
    building_ = &w;
    engine::Object* canvas = g.myCanvas->object();
    g.listManager = setup.roster;

    // Cities: the town's own first, then empty streets.
    g.listLevelMap.clear();
    g.listLevelTitle.clear();
    for (int c = 0; c < static_cast<int>(setup.quests.size()); ++c) {
      engine::Object* cityObject = c == 0 ? t.city->object() : w.Create("City" + std::to_string(c));
      LevelMap* map = cityObject->GetComponent<LevelMap>();
      if (map == nullptr) map = cityObject->AddComponent<LevelMap>();
      map->nameMap = "Street " + std::to_string(c);
      map->iconBadge = "Badge" + std::to_string(c);
      map->limitXAxis = {-50, 50};
      map->limitZAxis = {-50, 50};
      map->listQuest = setup.quests[c];
      g.listLevelMap.push_back(cityObject);
      g.listLevelTitle.push_back(Child(canvas, "Title" + std::to_string(c)));
    }

    engine::Object* rig = w.Create("CameraRig");
    camera = rig->AddComponent<CameraManager>();
    g.myCamera = camera;

    g.textMap = TextUnder(canvas, "TextMap");
    g.iconBadge = ImageUnder(canvas, "IconBadge");
    sign = Child(canvas, "SignNewMap", false);
    lockAll = Child(canvas, "PanelLockAll", false);
    nextLevel = Child(canvas, "BoxNextLevel", false);
    containBadge = Child(canvas, "ContainBadge");
    g.signNewMap = sign;
    g.panelLockAll = lockAll;
    g.boxNextLevel = nextLevel;
    g.containBadge = containBadge;
    engine::Object* templates = w.Find("Templates");
    engine::Object* badge = Child(templates, "Badge");
    badge->AddComponent<engine::Image>()->sprite = "BadgeTemplate";
    g.preBadge = badge;

    // The quest panel: the row template first, hidden.
    rows = Child(canvas, "Rows");
    engine::Object* row = Child(rows, "Row", false);
    row->AddComponent<engine::RectTransform>()->SetSizeDelta({400, 80});
    auto* show = row->AddComponent<QuestShow>();
    show->textName = TextUnder(row, "Name");
    show->iconQuest = ImageUnder(row, "Icon");
    show->objProcess = Child(row, "Process");
    show->textProcess = TextUnder(show->objProcess, "Text");
    show->processQuest = ImageUnder(show->objProcess, "Bar");
    show->objComplete = Child(row, "Complete", false);
    show->iconDone = ImageUnder(show->objComplete, "IconDone");
    g.containQuest = rows;
    g.textProcessQuest = TextUnder(canvas, "TextProcessQuest");
    g.imgProcessQuest = ImageUnder(canvas, "ImgProcessQuest");

    // The reward card template.
    rewards = Child(canvas, "Rewards");
    engine::Object* cardObject = Child(rewards, "Card", false);
    auto* card = cardObject->AddComponent<CardReward>();
    card->borderCard = ImageUnder(cardObject, "Border");
    card->colorCard = ImageUnder(cardObject, "Color");
    card->iconCard = ImageUnder(cardObject, "Icon");
    card->textValue = TextUnder(cardObject, "Value");
    card->borderNormal = "BorderNormal";
    card->borderRare = "BorderRare";
    card->borderEpic = "BorderEpic";
    card->borderLegendary = "BorderLegendary";
    card->colorNormal = {0.1f, 0, 0, 1};
    card->colorRare = {0.2f, 0, 0, 1};
    card->colorEpic = {0.3f, 0, 0, 1};
    card->colorLegendary = {0.4f, 0, 0, 1};
    card->moneyPackA = "MoneyA";
    card->moneyPackB = "MoneyB";
    card->moneyPackC = "MoneyC";
    card->moneyPackD = "MoneyD";
    card->goldPackA = "GoldA";
    card->goldPackB = "GoldB";
    card->goldPackC = "GoldC";
    card->goldPackD = "GoldD";
    card->diamondPackA = "DiamondA";
    card->diamondPackB = "DiamondB";
    card->diamondPackC = "DiamondC";
    card->diamondPackD = "DiamondD";
    card->iconWheelSpin = "WheelSpin";
    g.containQuestReward = rewards;

    // The global map: one entry per city with its lock cover and current marker.
    globalMapObject = Child(canvas, "BoxGlobalMap", false);
    globalMap = globalMapObject->AddComponent<BoxGlobalMap>();
    globalMap->colorSelect = {1, 1, 1, 1};
    globalMap->colorUnselect = {0.5f, 0.5f, 0.5f, 1};
    for (int c = 0; c < static_cast<int>(setup.quests.size()); ++c) {
      engine::Image* entry = ImageUnder(globalMapObject, "Entry" + std::to_string(c));
      Child(entry->object(), "Lock");
      Child(entry->object(), "Current", false);
      globalMap->listLevelShow.push_back(entry);
    }
    g.boxGlobalMap = globalMapObject;
  }
};

}  // namespace cities_test
