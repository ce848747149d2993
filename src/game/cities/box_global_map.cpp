/*
 * Shows which cities can be opened and hands the player's choice to CityFlow. CallStart turns the
 * saved unlock flags into lock covers, markers and tints, and ButOpenLevelMap later reads the lock
 * cover itself instead of the save. CallStart therefore has to run each time the panel opens,
 * before an entry is pressed.
 */
#include "game/cities/box_global_map.h"

#include <string>

#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/store/store.h"
#include "engine/world.h"
#include "game/cities/city_flow.h"
#include "game/core/game_manager.h"
#include "game/core/save_keys.h"
#include "game/core/scene_helpers.h"

namespace game {

namespace {

engine::Object* LockCover(engine::Image* entry) {
  return entry != nullptr && entry->object() != nullptr ? entry->object()->Child(0) : nullptr;
}
engine::Object* CurrentMarker(engine::Image* entry) {
  return entry != nullptr && entry->object() != nullptr ? entry->object()->Child(1) : nullptr;
}

}  // namespace

BoxGlobalMap::BoxGlobalMap() {
  RegisterCall("ButCloseBox", &BoxGlobalMap::ButCloseBox);
  RegisterCall("CallStart", &BoxGlobalMap::CallStart);
  // The names are registered for 16 entries whatever the panel holds, and the lambda keeps its own
  // copy of i. With five entries, "ButOpenLevelMap7" still exists and is turned away by the range
  // test in ButOpenLevelMap.
  for (int i = 0; i < kMaxEntryCalls; ++i)
    RegisterCall("ButOpenLevelMap" + std::to_string(i),
                 [i](engine::Component& self) { static_cast<BoxGlobalMap&>(self).ButOpenLevelMap(i); });
}

void BoxGlobalMap::CallStart() {
  engine::SavedStore& store = world()->store();
  // Without a GameManager the index is -1, which matches no entry, so none is marked as current.
  const int current = GameManager::Of(world()) != nullptr ? GameManager::Of(world())->indexLevelMap : -1;
  for (int i = 0; i < static_cast<int>(listLevelShow.size()); ++i) {
    engine::Image* entry = listLevelShow[i];
    if (entry == nullptr) continue;
    // CityFlow::LoadLevelMap writes this flag when it shows a city; a key not yet saved reads as
    // 0, which means locked.
    const bool unlocked = store.GetInt(KeyUnlockLevelMap(i), 0) != 0;
    const bool here = unlocked && i == current;
    SetShown(LockCover(entry), !unlocked);
    SetShown(CurrentMarker(entry), here);
    entry->color = here ? colorSelect : colorUnselect;
  }
}

void BoxGlobalMap::ButOpenLevelMap(int indexLevel) {
  if (indexLevel < 0 || indexLevel >= static_cast<int>(listLevelShow.size())) return;
  engine::Image* entry = listLevelShow[indexLevel];
  // An entry without a lock cover cannot be told locked; it stays closed.
  engine::Object* lock = LockCover(entry);
  if (lock == nullptr || lock->activeSelf()) return;
  if (GameManager::Of(world()) != nullptr) CityFlow::Of(*GameManager::Of(world())).ChangeLevelMapIndex(indexLevel);
  ButCloseBox();
}

void BoxGlobalMap::ButCloseBox() {
  if (GameManager::Of(world()) != nullptr) GameManager::Of(world())->PlayOneShot(GameManager::Of(world())->clipCloseBox);
  if (object() != nullptr) object()->SetActive(false);
}

void BoxGlobalMap::Reflect(engine::Reflector& r) {
  r.Field("listLevelShow", listLevelShow);
  r.Field("colorSelect", colorSelect);
  r.Field("colorUnselect", colorUnselect);
}

}  // namespace game
