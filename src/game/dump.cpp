/*
 * Gathers the state of a running world into one JSON object. DumpGame looks for the GameManager,
 * copies its values and passes a PanelCollector through its Reflect, which picks panel fields out
 * by name. The settings panels are merged into the same panels object, and the buildings, staff,
 * quests, fire and rewards come from their own dump functions. Without a GameManager the keys read
 * from it are left out and the other parts are still written.
 */
#include "game/dump.h"

#include "game/ambience/ambience_dump.h"
#include "game/buildings/building_dump.h"
#include "game/cities/quest_dump.h"
#include "game/fire/fire_dump.h"
#include "game/rewards/rewards_dump.h"
#include "game/staff/staff_components.h"

#include <string>
#include <string_view>

#include "engine/camera.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/store/store.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/core/camera_manager.h"
#include "game/core/game_manager.h"
#include "game/core/save_problem_box.h"
#include "game/settings/box_settings.h"

namespace game {

namespace {

// Asks GameManager::Of first and scans the world's components only when that gives nothing. The
// first match wins; null means the world has no manager.
GameManager* FindGameManager(engine::World& world) {
  if (GameManager* gm = GameManager::Of(&world)) return gm;
  for (engine::Component* c : world.Components())
    if (auto* gm = c->As<GameManager>()) return gm;
  return nullptr;
}

// Every panel field of GameManager ("box..."), so panels added later show up by themselves,
// and the button groups the tutorial hides ("listBut...").
class PanelCollector : public engine::Reflector {
 public:
  // Starts as an empty object, not null, so a collector that matches no field still dumps as {}.
  nlohmann::json panels = nlohmann::json::object();
  void ObjectRef(const char* name, engine::Object*& ref) override {
    const std::string_view field(name);
    // Unset references are skipped, so a missing key means no object, while false means hidden.
    // activeInHierarchy also gives false for a panel that is on under a hidden parent.
    if (ref != nullptr && (field.starts_with("box") || field.starts_with("listBut"))) panels[name] = ref->activeInHierarchy();
  }
  // Lists are skipped: their elements are unnamed.
  bool BeginList(const char*, size_t&) override { return false; }
  bool BeginRecord(const char*) override { return false; }
};

nlohmann::json DumpWallet(const GameManager& gm) {
  return {{"totalMoney", gm.totalMoney},
          {"totalGold", gm.totalGold},
          {"totalDiamond", gm.totalDiamond},
          {"totalWheel", gm.totalWheel},
          {"moneyOffset", gm.moneyOffset}};
}

// The camera object's place, the zoom and the camera's glide and follow.
nlohmann::json DumpCamera(const GameManager& gm) {
  // These two keys are written in every case; the place and follow keys need myCamera, and the
  // zoom also needs an engine::Camera at or below its object.
  nlohmann::json camera = {{"valueRun", gm.valueRun}, {"isZooming", gm.isZooming}};
  if (gm.myCamera != nullptr) {
    const engine::Vec3 at = gm.myCamera->object()->position();
    camera["position"] = {at.x, at.y, at.z};
    camera["isFollow"] = gm.myCamera->isFollow;
    camera["isMovePoint"] = gm.myCamera->isMovePoint;
    if (const auto* view = gm.myCamera->object()->GetComponentInChildren<engine::Camera>(true))
      camera["orthographicSize"] = view->orthographicSize;
  }
  return camera;
}

// Object path -> text of every UI text, active or not, walked in hierarchy order; when two
// objects share a path the first one is kept.
nlohmann::json DumpTexts(engine::World& world) {
  nlohmann::json texts = nlohmann::json::object();
  for (int i = 0; i < world.TopLevelCount(); ++i) {
    for (engine::Text* text : world.TopLevel(i)->GetComponentsInChildren<engine::Text>(true)) {
      const std::string path = text->object()->Path();
      if (!texts.contains(path)) texts[path] = text->text;
    }
  }
  return texts;
}

nlohmann::json DumpStore(engine::World& world) {
  nlohmann::json values = nlohmann::json::object();
  // A world without a store gives an empty object, so the "store" key exists either way.
  if (!world.hasStore()) return values;
  for (const auto& entry : world.store().List()) {
    // The visitor assigns the type the variant holds, so the JSON type follows the stored one: an
    // integer 5 is written as 5, a string as "5".
    std::visit([&](const auto& v) { values[entry.key] = v; }, entry.value);
  }
  return values;
}

}  // namespace

nlohmann::json DumpGame(engine::World& world) {
  nlohmann::json state = nlohmann::json::object();
  if (GameManager* gm = FindGameManager(world)) {
    state["wallet"] = DumpWallet(*gm);
    state["indexLevelMap"] = gm->indexLevelMap;
    state["tutorialStep"] = gm->tutorialStep;
    state["speedUpUse"] = gm->speedUpUse;
    state["camera"] = DumpCamera(*gm);
    PanelCollector collector;
    gm->Reflect(collector);
    state["panels"] = std::move(collector.panels);
  }
  // The settings, restore and confirm panels join them.
  for (engine::Component* c : world.Components()) {
    if (auto* settings = c->As<BoxSettings>()) {
      PanelCollector collector;
      settings->Reflect(collector);
      // Indexing creates "panels" when no GameManager did. A settings panel with the same field
      // name replaces the earlier entry.
      for (auto& [name, shown] : collector.panels.items()) state["panels"][name] = shown;
    }
  }
  state["buildings"] = DumpBuildings(world);
  state["managers"] = DumpManagers(world);  // staff
  state["quests"] = DumpQuests(world);
  nlohmann::json fire = DumpFire(world);  // callButton, trucks, firemen
  // The fire parts become top-level keys, so a key DumpFire shares with an earlier part would
  // overwrite it.
  for (auto& [key, value] : fire.items()) state[key] = std::move(value);
  state["ambience"] = {{"people", DumpPeople(world)}, {"bankTrucks", DumpBankTrucks(world)}};
  state["rewards"] = DumpRewards(world);
  // The key appears only when DumpSaveProblem returns something other than null.
  if (nlohmann::json save = DumpSaveProblem(world); !save.is_null()) state["saveProblem"] = std::move(save);
  state["texts"] = DumpTexts(world);
  state["store"] = DumpStore(world);
  return state;
}

}  // namespace game
