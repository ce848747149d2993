/*
 * Ties the component names that content uses to the C++ types behind them, registering some
 * directly and leaving the rest to the register functions of other folders.
 */
#include "game/game.h"

#include "engine/registry.h"
#include "game/ads/box_confirm_watch_ad.h"
#include "game/ambience_components.h"
#include "game/buildings/building_manager.h"
#include "game/cities/city_flow.h"
#include "game/cities/level_map.h"
#include "game/content_components.h"
#include "game/core/camera_manager.h"
#include "game/core/game_manager.h"
#include "game/core/save_problem_box.h"
#include "game/fire/fire_components.h"
#include "game/settings/box_settings.h"
#include "game/staff/staff_components.h"

namespace game {

void RegisterGameComponents() {
  using engine::ComponentRegistry;
  // This one needs its own factory: a GameManager built without MakeGameManager would lack its
  // steps and the handler names of the upper folders, so buttons bound to those names would not
  // reach it.
  ComponentRegistry::Register<GameManager>("GameManager", MakeGameManager);
  ComponentRegistry::Register<CameraManager>("CameraManager");
  ComponentRegistry::Register<BuildingManager>("BuildingManager");
  ComponentRegistry::Register<LevelMap>("LevelMap");
  ComponentRegistry::Register<SaveProblemBox>("SaveProblemBox");
  ComponentRegistry::Register<BoxSettings>("BoxSettings");
  RegisterContentComponents();
  // After the content's registrations: the fire components.
  RegisterFireComponents();
  RegisterAmbienceComponents();  // ambience: the soundscape
}

}  // namespace game
