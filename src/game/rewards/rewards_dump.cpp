/*
 * Builds the JSON picture of the rewards' state. DumpRewards takes the offer code, the come-back
 * amount and the double income from the game manager, then finds the shop and wheel panels and has
 * DumpShop and DumpWheel describe them. What cannot be found is left out, so a missing key tells
 * of a missing object, while a false or zero value was read from a live one.
 */
#include "game/rewards/rewards_dump.h"

#include <string>

#include "engine/object.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/core/game_manager.h"
#include "game/core/scene_helpers.h"
#include "game/rewards/loot_box.h"
#include "game/rewards/spin_wheel.h"

namespace game {

namespace {

const char* TierName(ClassManager tier) {
  return engine::EnumNames<ClassManager>::names[static_cast<int>(tier)].data();
}

// Tries the object the game manager names first, then takes the first T among the world's
// components. The second search still finds a panel when there is no game manager or its field is
// empty; null means neither search found one.
template <class T>
T* FindComponent(engine::World& world, engine::Object* preferred) {
  if (preferred != nullptr)
    if (T* found = preferred->GetComponent<T>()) return found;
  for (engine::Component* c : world.Components())
    if (auto* found = c->As<T>()) return found;
  return nullptr;
}

// A card part that is not set gives an empty string instead of dropping its key, so the cards in
// the list have the same four keys.
nlohmann::json DumpCard(const CardReward& card) {
  return {{"text", card.textValue != nullptr ? card.textValue->text : ""},
          {"icon", card.iconCard != nullptr ? card.iconCard->sprite : ""},
          {"border", card.borderCard != nullptr ? card.borderCard->sprite : ""},
          {"tier", TierName(card.tier)}};
}

nlohmann::json DumpShop(const BoxShopLootBox& shop) {
  nlohmann::json cards = nlohmann::json::array();
  // Cards are listed only while the reward box is shown; otherwise "cards" is an empty array, even
  // if card objects remain under the container.
  if (shop.containCard != nullptr && IsShown(shop.boxReward)) {
    for (int i = 0; i < shop.containCard->ChildCount(); ++i) {
      const engine::Object* child = shop.containCard->Child(i);
      // A card being destroyed, or one switched off, can still be among the children and is not
      // part of the deal on the table.
      if (child->isDying() || !child->activeSelf()) continue;
      if (const auto* card = child->GetComponent<CardReward>()) cards.push_back(DumpCard(*card));
    }
  }
  return {{"shown", shop.object()->activeInHierarchy()},
          {"boxReward", IsShown(shop.boxReward)},
          {"dealPending", shop.dealPending},
          {"listRewardManager", shop.listRewardManager},
          {"listRewardLevel", shop.listRewardLevel},
          {"rewardMoney", shop.rewardMoney},
          {"rewardGold", shop.rewardGold},
          {"rewardDiamond", shop.rewardDiamond},
          {"rewardWheel", shop.rewardWheel},
          {"cards", std::move(cards)}};
}

// The wheel's state and the prizes on its segments; the angle is the wheel's turn about z.
nlohmann::json DumpWheel(const BoxSpinWheel& wheel) {
  // The three prize lists run in parallel: entry i of each describes segment i. itemNumber counts
  // stops of the wheel, while codeResult is the segment that the stop table gives for that stop.
  nlohmann::json out = {{"shown", wheel.object()->activeInHierarchy()},
                        {"openDone", wheel.openDone},
                        {"allowTap", wheel.allowTap},
                        {"spinning", wheel.spinning},
                        {"mesReward", wheel.mesReward},
                        {"itemNumber", wheel.itemNumber},
                        {"codeResult", wheel.codeResult},
                        {"anglePerItem", wheel.anglePerItem},
                        {"typePrize", wheel.typePrize},
                        {"indexPrize", wheel.indexPrize},
                        {"valuePrize", wheel.valuePrize}};
  if (wheel.contentWheel != nullptr) out["angle"] = wheel.contentWheel->localRotation().ToEuler().z;
  if (wheel.textStatus != nullptr) out["textStatus"] = wheel.textStatus->text;
  return out;
}

}  // namespace

nlohmann::json DumpRewards(engine::World& world) {
  nlohmann::json out = nlohmann::json::object();
  GameManager* gm = GameManager::Of(&world);
  if (gm != nullptr) {
    out["typeReward"] = gm->typeReward;
    out["comeBack"] = {{"moneyComeBack", gm->moneyComeBack}, {"timeLeaved", gm->timeLeaved}};
    out["xIncome"] = {{"isXIncome", gm->isXIncome}, {"runTimeXIncome", gm->runTimeXIncome}};
  }
  if (const auto* shop = FindComponent<BoxShopLootBox>(world, gm != nullptr ? gm->boxShopLootBox : nullptr))
    out["shop"] = DumpShop(*shop);
  if (const auto* wheel = FindComponent<BoxSpinWheel>(world, gm != nullptr ? gm->boxSpinWheel : nullptr))
    out["wheel"] = DumpWheel(*wheel);
  return out;
}

}  // namespace game
