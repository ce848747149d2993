/*
 * Ties the game's component classes to the text names under which scene content refers to them,
 * and gives unfinished panels calls that do nothing. The registration is one flat list that keeps
 * no state here: each entry pairs a class, as template argument, with a string key, and the result
 * lives in the engine's registry. It has to run before content that uses these types is loaded.
 * The placeholder helper is separate and works on a single component instance.
 */
#include "game/content_components.h"

#include "engine/registry.h"
#include "game/ads/ad_controller.h"
#include "game/ads/box_confirm_watch_ad.h"
#include "game/ads/local_ad_network_settings.h"
#include "game/ambience/people.h"
#include "game/ambience/ui_effects.h"
#include "game/buildings/box_building_upgrade.h"
#include "game/buildings/box_confirm_fire.h"
#include "game/buildings/title_building.h"
#include "game/cities/bank_truck_manager.h"
#include "game/cities/box_global_map.h"
#include "game/cities/quest_show.h"
#include "game/cities/title_bank_truck.h"
#include "game/rewards/loot_box.h"
#include "game/rewards/spin_wheel.h"
#include "game/staff/manager_list.h"
#include "game/staff/staff_upgrades.h"

namespace game {

// Each name gets its own captureless handler that ignores the component passed to it, so a button
// bound to such a name changes nothing when pressed. An empty list registers nothing.
void RegisterPendingCalls(engine::Component& component, std::initializer_list<const char*> names) {
  for (const char* name : names) component.RegisterCall(name, [](engine::Component&) {});
}

// The key is written out by hand and not derived from the class, so renaming a class in C++ leaves
// existing content valid as long as its string stays the same. Changing a string breaks the
// content that uses it. A new component needs both its header above and an entry here.
void RegisterContentComponents() {
  using engine::ComponentRegistry;
  // buildings
  ComponentRegistry::Register<TitleBuilding>("TitleBuilding");
  ComponentRegistry::Register<BoxConfirmFire>("BoxConfirmFire");
  ComponentRegistry::Register<BoxBuildingUpgrade>("BoxBuildingUpgrade");
  // the roads and the fire response: RegisterFireComponents
  // cities
  ComponentRegistry::Register<QuestShow>("QuestShow");
  ComponentRegistry::Register<BoxGlobalMap>("BoxGlobalMap");
  ComponentRegistry::Register<BankTruckManager>("BankTruckManager");
  ComponentRegistry::Register<TitleBankTruck>("TitleBankTruck");
  // staff
  ComponentRegistry::Register<BoxManagerList>("BoxManagerList");
  ComponentRegistry::Register<ItemManager>("ItemManager");
  ComponentRegistry::Register<BoxConfirmManager>("BoxConfirmManager");
  ComponentRegistry::Register<BoxManagerUpgrade>("BoxManagerUpgrade");
  ComponentRegistry::Register<BoxFiremanUpgrade>("BoxFiremanUpgrade");
  // rewards
  ComponentRegistry::Register<BoxShopLootBox>("BoxShopLootBox");
  ComponentRegistry::Register<CardReward>("CardReward");
  ComponentRegistry::Register<BoxSpinWheel>("BoxSpinWheel");
  ComponentRegistry::Register<ArrowSpinCollider>("ArrowSpinCollider");
  ComponentRegistry::Register<BlinkLightWheel>("BlinkLightWheel");
  // ads
  ComponentRegistry::Register<AdController>("AdController");
  ComponentRegistry::Register<LocalAdNetworkSettings>("LocalAdNetworkSettings");
  ComponentRegistry::Register<BoxConfirmWatchAd>("BoxConfirmWatchAd");
  // ambience
  ComponentRegistry::Register<PeopleManager>("PeopleManager");
  ComponentRegistry::Register<ShowBadgeEffect>("ShowBadgeEffect");
  ComponentRegistry::Register<PlayJerking>("PlayJerking");
  ComponentRegistry::Register<DisableMe>("DisableMe");
  ComponentRegistry::Register<CutoutMashUI>("CutoutMashUI");
  ComponentRegistry::Register<ShowFPS>("ShowFPS");
  ComponentRegistry::Register<CountUpAmount>("CountUpAmount");
  ComponentRegistry::Register<TutorialFocus>("TutorialFocus");
  ComponentRegistry::Register<UiMotion>("UiMotion");
  ComponentRegistry::Register<ShadowDistance>("ShadowDistance");
}

}  // namespace game
