// The rewards' (rewards.h) quest claim: the claim is saved first, then a reward card shows
// for two seconds while the reward goes to the wallet or the roster.
#include <array>
#include <climits>
#include <string>

#include "engine/log.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/store/store.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/bignum/string_math.h"
#include "game/core/city.h"
#include "game/core/game_manager.h"
#include "game/core/scene_helpers.h"
#include "game/core/events.h"
#include "game/rewards/loot_box.h"
#include "game/rewards/rewards.h"
#include "game/staff/staff_roster.h"

namespace game {

namespace {

// Used for both ways a card goes away: the hideAt time and the delayed Destroy.
constexpr float kCardSeconds = 2;

void ShowRarity(CardReward* card, ClassManager rarity) {
  // A claim without a card view still pays, so a null card is an expected case.
  if (card == nullptr) return;
  std::string border = card->borderNormal;
  engine::Color color = card->colorNormal;
  switch (rarity) {
    case ClassManager::Normal: break;
    case ClassManager::Rare: border = card->borderRare, color = card->colorRare; break;
    case ClassManager::Epic: border = card->borderEpic, color = card->colorEpic; break;
    case ClassManager::Legendary: border = card->borderLegendary, color = card->colorLegendary; break;
  }
  SetSprite(card->borderCard, border);
  if (card->colorCard != nullptr) card->colorCard->color = color;
}

// Tier 0 (A, Normal) to 3 (D, Legendary) of a gold or diamond amount against its reference.
int AmountTier(int value, int reference) {
  // For a reference of 200 the bounds are 150, 100 and 50, so 150 gives 2 and 151 gives 3. The
  // result indexes the pack arrays directly. With an int value this overload is an exact match and
  // is preferred to the int64_t one from loot_box.h, which returns a ClassManager.
  const auto bound = [&](float share) { return engine::RoundToInt(share * static_cast<float>(reference)); };
  if (value > bound(0.75f)) return 3;
  if (value > bound(0.5f)) return 2;
  if (value > bound(0.25f)) return 1;
  return 0;
}

// A reward amount from content; a negative one pays nothing rather than breaking the wallet.
int RewardAmount(const QuestInfor& quest) {
  // Serves levels, gold, diamonds and spins; money rewards do not use valueReward but are worked
  // out from the income.
  if (quest.valueReward >= 0) return quest.valueReward;
  engine::Log::Warning("quest '" + quest.nameQuest + "' has a negative valueReward " +
                       std::to_string(quest.valueReward) + "; it pays 0");
  return 0;
}

}  // namespace

// Checks the quest, marks it done, prepares a card, pays by reward type, then flushes the store
// and announces the change. The card is optional throughout: payment never depends on it.
void Rewards::ClaimQuest(int indexQuest) {
  City* city = game_.GetCurrentCity();
  if (city == nullptr || indexQuest < 0 || indexQuest >= static_cast<int>(city->listQuest.size())) {
    engine::Log::Error("no quest " + std::to_string(indexQuest) + " in the current city to claim");
    return;
  }
  // Must be a reference, since isDone has to change in the city's own list for SaveQuest and the
  // check below to see it.
  QuestInfor& quest = city->listQuest[indexQuest];
  // A second press in the frame of the first (before the row is gone) must not pay twice.
  if (quest.isDone != 0) return;

  Emit(*game_.world(), PlayerActed{PlayerAction::ClaimQuest, indexQuest});
  game_.PlayOneShot(game_.clipGetReward);
  game_.Vibrate(game_.timeVibrateReward);
  // Marked and saved before paying, so an interruption in between cannot lead to a second payout.
  // It also means a quest whose reward turns out to be invalid stays claimed.
  quest.isDone = 1;
  city->SaveQuest(indexQuest);

  // Stays null when the container, its template or the CardReward component is absent; the helpers
  // below then do nothing.
  CardReward* card = nullptr;
  engine::Object* templ = game_.containQuestReward != nullptr ? game_.containQuestReward->Child(0) : nullptr;
  engine::Object* shown = nullptr;
  if (templ != nullptr) {
    // A card an earlier claim put away is shown again; a new copy only when all are out.
    for (int i = 1; i < game_.containQuestReward->ChildCount() && shown == nullptr; ++i) {
      // Only a hidden copy that is not about to be destroyed and has a CardReward can be reused.
      // The search starts at child 1, so the template itself is never taken.
      engine::Object* put = game_.containQuestReward->Child(i);
      if (!put->activeSelf() && !put->isDying() && put->GetComponent<CardReward>() != nullptr) shown = put;
    }
    if (shown != nullptr)
      shown->SetAsLastSibling();  // over the cards still up, as a new copy would be
    else
      shown = game_.world()->Instantiate(*templ, game_.containQuestReward);
    shown->SetName(templ->name() + std::to_string(indexQuest));  // tells the cards of quick claims apart
    shown->SetActive(true);
    card = shown->GetComponent<CardReward>();
  }
  const auto cardText = [&](std::string text) {
    if (card != nullptr) SetText(card->textValue, std::move(text));
  };
  const auto cardIcon = [&](const std::string& sprite) {
    if (card != nullptr) SetSprite(card->iconCard, sprite);
  };

  switch (quest.typeReward) {
    case TypeReward::Manager: {
      const int index = quest.indexReward;
      // Leaves the switch rather than the function, so the flush, the card's timer and the event
      // at the end still happen.
      if (index < 0 || index >= static_cast<int>(game_.listManager.size())) {
        engine::Log::Error("quest '" + quest.nameQuest + "' rewards manager " + std::to_string(index) +
                           ", who is not in the roster; nothing is paid");
        break;
      }
      ManagerCharacter& manager = game_.listManager[index];
      if (manager.unlocked) {
        const int levels = RewardAmount(quest);
        // Compares before adding, so the sum cannot overflow: 5 levels on top of INT_MAX - 3 give
        // INT_MAX. RewardAmount never returns a negative, which keeps INT_MAX - levels valid as
        // well.
        manager.level = manager.level > INT_MAX - levels ? INT_MAX : manager.level + levels;
        StaffRoster::Of(game_).UpdateLevelManager(index);
        StaffRoster::Of(game_).UpdateIncomeBuilding(index);
        cardText(PlusCount(levels, "level", "levels"));
      } else {
        // An unlock ignores valueReward; the manager joins at the level already stored in the
        // roster.
        manager.unlocked = true;
        StaffRoster::Of(game_).UpdateUnlockManager(index);
        cardText("NEW");
      }
      cardIcon(manager.iconFull);
      ShowRarity(card, manager.classType);
      break;
    }
    case TypeReward::Money: {
      static constexpr std::array<const char*, 4> kCycles = {"60", "70", "80", "100"};
      // One roll picks factor, pack sprite and rarity together. With an income of 1000, a roll of
      // 2 pays 80 × 1000 = 80000 and shows pack C with the Epic frame.
      const int roll = game_.world()->random().Range(0, 4);
      const std::string amount = StringMath::NhanSoNguyen(game_.GetTotalIncome(), kCycles[roll]);
      game_.wallet().Earn(Currency::Money, amount);
      cardText("+" + ShortAmount(amount, true));
      if (card != nullptr) {
        const std::array<const std::string*, 4> packs = {&card->moneyPackA, &card->moneyPackB, &card->moneyPackC,
                                                         &card->moneyPackD};
        cardIcon(*packs[roll]);
      }
      ShowRarity(card, static_cast<ClassManager>(roll));
      break;
    }
    case TypeReward::Gold:
    case TypeReward::Diamond: {
      const bool gold = quest.typeReward == TypeReward::Gold;
      const int value = RewardAmount(quest);
      const std::string amount = std::to_string(value);
      // Paid straight to the wallet, without the progress for collecting quests that reward_apply
      // adds.
      game_.wallet().Earn(gold ? Currency::Gold : Currency::Diamond, amount);
      cardText("+" + ShortAmount(amount, false));
      // The reference is the plain content maximum, not multiplied by levelFireman as in the loot
      // box.
      const int tier = AmountTier(value, gold ? game_.maxGoldReward : game_.maxDiamondReward);
      if (card != nullptr) {
        const std::array<const std::string*, 4> packs =
            gold ? std::array<const std::string*, 4>{&card->goldPackA, &card->goldPackB, &card->goldPackC,
                                                     &card->goldPackD}
                 : std::array<const std::string*, 4>{&card->diamondPackA, &card->diamondPackB,
                                                     &card->diamondPackC, &card->diamondPackD};
        cardIcon(*packs[tier]);
      }
      ShowRarity(card, static_cast<ClassManager>(tier));
      break;
    }
    case TypeReward::Wheel: {
      const int value = RewardAmount(quest);
      game_.wallet().Earn(Currency::Spins, std::to_string(value));
      cardText(PlusCount(value, "spin", "spins"));
      if (card != nullptr) cardIcon(card->iconWheelSpin);
      // Spins have no size tiers, so the frame is Rare for any count, as in the loot box.
      ShowRarity(card, ClassManager::Rare);
      break;
    }
  }
  // The claim reaches the disk even when the reward itself wrote nothing.
  game_.store().Flush();
  // CardReward::Update hides the card at this time and gives it back the template's name, which
  // makes it available to a later claim. An object without the component has no such Update, so it
  // is destroyed after the same delay.
  if (card != nullptr) {
    card->hideAt = game_.world()->time().time + kCardSeconds;
    card->spareName = templ->name();
  }
  else if (shown != nullptr)
    game_.world()->Destroy(shown, kCardSeconds);
  // Sent last, when the claim is stored and the reward handled, and also when an invalid manager
  // reward paid nothing, because the quest is done either way.
  Emit(*game_.world(), QuestsChanged{});
}

}  // namespace game
