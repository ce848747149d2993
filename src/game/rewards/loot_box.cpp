/*
 * Sells and opens loot boxes, then pays out what they deal. A paid box button takes its price
 * first, while the free box waits for the watch-ad offer; both end in SetRewardCard, which draws
 * the cards and adds their rewards up in the panel's deal fields. Those rewards reach the roster
 * and wallet only in ButConfirmCard, which passes them to the reward_apply functions. The
 * dealPending flag ties the two steps together: it is raised once a deal is complete and lowered
 * before it is paid. CardReward draws one card and, when given a time, puts itself away.
 */
#include "game/rewards/loot_box.h"

#include <algorithm>
#include <limits>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/world.h"
#include "game/bignum/string_math.h"
#include "game/core/city.h"
#include "game/core/events.h"
#include "game/core/game_manager.h"
#include "game/core/scene_helpers.h"
#include "game/staff/staff_roster.h"

namespace game {

namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();

// Brings a 64-bit result back into int range, so 3,000,000,000 becomes 2,147,483,647 instead of
// wrapping to a negative number. Callers must do their arithmetic in int64_t before the call, or
// the overflow has already happened.
int ClampToInt(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), kIntMax));
}

// Counts of levels, gold and spins stop at the largest int instead of wrapping.
int AddSaturated(int a, int64_t b) { return ClampToInt(static_cast<int64_t>(a) + b); }

// round(value × scale), halves to even, in the float arithmetic the designers tuned with.
int Scaled(int value, float scale) { return engine::RoundToInt(static_cast<float>(value) * scale); }

// Quests of the current city of one kind that are still below their target gain the amount
// (money, gold and diamond collecting: a finished quest takes no more).
void CountCollectBelowTarget(GameManager& gm, TypeQuest kind, int64_t amount) {
  City* city = gm.GetCurrentCity();
  if (city == nullptr) return;
  bool changed = false;
  // The loop runs by index because SaveQuest takes the quest's position in the list, not the
  // quest.
  for (int j = 0; j < static_cast<int>(city->listQuest.size()); ++j) {
    QuestInfor& quest = city->listQuest[j];
    if (quest.typeQuest != kind || quest.currentValue >= quest.targetValue) continue;
    quest.currentValue = AddQuestProgress(quest.currentValue, amount);
    city->SaveQuest(j);
    changed = true;
  }
  // One event covers the whole pass, after every matching quest is updated and saved, and none is
  // sent when no quest gained anything.
  if (changed) Emit(*gm.world(), QuestsChanged{});
}

// One row of the table in SetRewardCard. The scale shrinks the gold, diamond, level and spin
// limits together, and pool names the manager classes the box can deal.
struct BoxSettings {
  engine::Object* effect;
  int cardsFrom, cardsTo;  // number of cards: random in [from, to)
  int tierFrom, tierTo;    // money tier: random in [from, to)
  float scale;             // cap scale; 0 for none
  std::vector<ClassManager> pool;
};

// Indexed by the money tier, 0 to 3, so every tierTo in the box table must stay at 4 or below. The
// free box reaches "10" and "20", the blue box "20" and "50", the gold box "50" and "100".
const char* const kMoneyFactor[] = {"10", "20", "50", "100"};

}  // namespace

// ---- what a reward does ------------------------------------------------------------------

namespace reward_apply {

bool Manager(GameManager& gm, int indexManager, int levels) {
  // The index is checked before the roster is touched, so a bad card changes nothing and the other
  // rewards of the deal can still be paid.
  if (indexManager < 0 || indexManager >= static_cast<int>(gm.listManager.size())) {
    engine::Log::Warning("reward: manager " + std::to_string(indexManager) +
                         " is not in the roster; card skipped");
    return false;
  }
  ManagerCharacter& manager = gm.listManager[indexManager];
  if (manager.unlocked) {
    // The new level is stored before the StaffRoster calls, which receive only the index and so
    // depend on the roster being up to date.
    manager.level = AddSaturated(manager.level, levels);
    StaffRoster::Of(gm).UpdateLevelManager(indexManager);
    StaffRoster::Of(gm).UpdateIncomeBuilding(indexManager);
    City* city = gm.GetCurrentCity();
    // Quest progress is one per card, not per level: a card worth 5 levels still counts 1.
    if (city != nullptr && ApplyQuestProgress(*city, TypeQuest::UpgradeManager, indexManager, 1))
      Emit(*gm.world(), QuestsChanged{});
  } else {
    // For a locked manager the levels argument is ignored; the card only unlocks.
    manager.unlocked = true;
    StaffRoster::Of(gm).UpdateUnlockManager(indexManager);
  }
  return true;
}

void Money(GameManager& gm, const std::string& amount) {
  // A deal without money cards leaves rewardMoney at "0", so ButConfirmCard can call this
  // unconditionally.
  if (amount.empty() || amount == "0") return;
  // The wallet receives the full amount; the limit below applies to quest progress alone. A reward
  // of 5,000,000,000 is earned whole but counts as 900,000,000.
  gm.wallet().Earn(Currency::Money, amount);
  // Quest progress counts at most 900 million per reward.
  const int64_t progress =
      StringMath::NumBigger("900000000", amount, false) ? QuestAmountFromMoney(amount) : 900000000;
  CountCollectBelowTarget(gm, TypeQuest::CollectMoney, progress);
}

void Gold(GameManager& gm, int64_t amount) {
  // Zero is the normal case for a deal without gold cards, and a negative amount is dropped here
  // before it can reach the wallet.
  if (amount <= 0) return;
  gm.wallet().Earn(Currency::Gold, std::to_string(amount));
  CountCollectBelowTarget(gm, TypeQuest::CollectGold, amount);
}

void Diamond(GameManager& gm, int64_t amount) {
  if (amount <= 0) return;
  gm.wallet().Earn(Currency::Diamond, std::to_string(amount));
  CountCollectBelowTarget(gm, TypeQuest::CollectDiamond, amount);
}

}  // namespace reward_apply

// The bounds are strict and rounded halves to even. With a reference of 10 they are 8 (from 7.5),
// 5 and 2 (from 2.5), so 9 is Legendary, 8 is Epic, 5 is Rare and 2 is Normal.
ClassManager AmountTier(int64_t value, int reference) {
  if (value > Scaled(reference, 0.75f)) return ClassManager::Legendary;
  if (value > Scaled(reference, 0.5f)) return ClassManager::Epic;
  if (value > Scaled(reference, 0.25f)) return ClassManager::Rare;
  return ClassManager::Normal;
}

std::string FormatThousands(int64_t value) {
  const bool negative = value < 0;
  // Through unsigned so that the smallest int64 has a magnitude too.
  uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  std::string digits = std::to_string(magnitude);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in front of a digit when the number of digits left, itself included, is a
    // multiple of three. For 1234567 that happens at i = 1 (6 left) and i = 4 (3 left), giving
    // 1,234,567. The i > 0 test keeps 123456 from starting with a comma.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return negative ? "-" + out : out;
}

// ---- the card view -------------------------------------------------------------------------

void CardReward::Update() {
  if (hideAt > 0 && world()->time().time >= hideAt) {
    // Clearing the time first makes this happen once per showing; a card with hideAt at 0, such as
    // one dealt from a loot box, is left alone.
    hideAt = 0;
    object()->SetActive(false);
    if (!spareName.empty()) object()->SetName(spareName);
  }
}

void CardReward::SetTier(ClassManager tierInput) {
  tier = tierInput;
  // Starts from the Normal look, so a value outside the four classes still draws a valid frame.
  // The pointer avoids copying the sprite name.
  const std::string* border = &borderNormal;
  engine::Color color = colorNormal;
  switch (tierInput) {
    case ClassManager::Normal:
      break;
    case ClassManager::Rare:
      border = &borderRare, color = colorRare;
      break;
    case ClassManager::Epic:
      border = &borderEpic, color = colorEpic;
      break;
    case ClassManager::Legendary:
      border = &borderLegendary, color = colorLegendary;
      break;
  }
  SetSprite(borderCard, *border);
  if (colorCard != nullptr) colorCard->color = color;
}

void CardReward::Show(const std::string& icon, const std::string& value, ClassManager tierInput) {
  SetSprite(iconCard, icon);
  SetText(textValue, value);
  SetTier(tierInput);
}

namespace {
// Returns a reference to one of its arguments, so callers must pass strings that outlive the call;
// the pack methods below pass members of the card. A value outside the four classes gives a.
const std::string& ByTier(ClassManager tier, const std::string& a, const std::string& b, const std::string& c,
                          const std::string& d) {
  switch (tier) {
    case ClassManager::Normal:
      return a;
    case ClassManager::Rare:
      return b;
    case ClassManager::Epic:
      return c;
    case ClassManager::Legendary:
      return d;
  }
  return a;
}
}  // namespace

const std::string& CardReward::MoneyPack(ClassManager t) const {
  return ByTier(t, moneyPackA, moneyPackB, moneyPackC, moneyPackD);
}
const std::string& CardReward::GoldPack(ClassManager t) const {
  return ByTier(t, goldPackA, goldPackB, goldPackC, goldPackD);
}
const std::string& CardReward::DiamondPack(ClassManager t) const {
  return ByTier(t, diamondPackA, diamondPackB, diamondPackC, diamondPackD);
}

// ---- the shop panel ------------------------------------------------------------------------

BoxShopLootBox::BoxShopLootBox() {
  // Each handler is registered under a text name that is separate from the C++ name, so renaming a
  // method does not rename its registration.
  RegisterCall("ButFreeBox", &BoxShopLootBox::ButFreeBox);
  RegisterCall("ButBlueBox", &BoxShopLootBox::ButBlueBox);
  RegisterCall("ButGoldBox", &BoxShopLootBox::ButGoldBox);
  RegisterCall("ButFreeGoldPack", &BoxShopLootBox::ButFreeGoldPack);
  RegisterCall("ButFreeDiamondPack", &BoxShopLootBox::ButFreeDiamondPack);
  RegisterCall("ButNormalGoldPack", &BoxShopLootBox::ButNormalGoldPack);
  RegisterCall("ButBigGoldPack", &BoxShopLootBox::ButBigGoldPack);
  RegisterCall("ButNormalDiamondPack", &BoxShopLootBox::ButNormalDiamondPack);
  RegisterCall("ButBigDiamondPack", &BoxShopLootBox::ButBigDiamondPack);
  RegisterCall("ButConfirmCard", &BoxShopLootBox::ButConfirmCard);
  RegisterCall("ButCloseBox", &BoxShopLootBox::ButCloseBox);
}

void BoxShopLootBox::Start() {
  // The labels are written once, here; a price changed later would be charged by the buttons but
  // not shown until the text is set again.
  SetText(textCostBlue, FormatThousands(costBlueBox));
  SetText(textCostGold, FormatThousands(costGoldBox));
}

void BoxShopLootBox::ButFreeBox() {
  GameManager* gm = GameManager::Of(world());
  if (gm == nullptr) return;
  gm->PlayOneShot(gm->clipButtonTap);
  // Nothing is dealt yet. Once the offer is completed, DealFreeLootBox calls SetRewardCard(0).
  gm->OpenWatchAdOffer(kOfferFreeLootBox, "");
}

namespace {
// Pays a box price through the wallet; false (and nothing paid) when it does not cover it.
bool PayPrice(GameManager& gm, Currency currency, int price, const char* box) {
  if (price < 0) {
    // A price below zero is broken content; opening the box for it would hand out currency.
    engine::Log::Warning(std::string("BoxShopLootBox: the ") + box + " price " + std::to_string(price) +
                         " is below zero; the box stays shut");
    return false;
  }
  return gm.wallet().Spend(currency, std::to_string(price));
}
}  // namespace

void BoxShopLootBox::ButBlueBox() {
  GameManager* gm = GameManager::Of(world());
  if (gm == nullptr) return;
  gm->PlayOneShot(gm->clipButtonTap);
  // Payment must succeed before anything is dealt, since SetRewardCard charges nothing itself. It
  // also comes before a pending deal is settled, so gold waiting in that deal cannot help pay for
  // this box.
  if (!PayPrice(*gm, Currency::Gold, costBlueBox, "blue box")) return;
  SetRewardCard(1);
}

void BoxShopLootBox::ButGoldBox() {
  GameManager* gm = GameManager::Of(world());
  if (gm == nullptr) return;
  gm->PlayOneShot(gm->clipButtonTap);
  // Same order as the blue box, but the price is in diamonds and the box type is 2.
  if (!PayPrice(*gm, Currency::Diamond, costGoldBox, "gold box")) return;
  SetRewardCard(2);
}

void BoxShopLootBox::ButFreeGoldPack() {
  GameManager* gm = GameManager::Of(world());
  if (gm == nullptr) return;
  gm->PlayOneShot(gm->clipButtonTap);
  gm->OpenWatchAdOffer(kOfferFreeGold, "100");
}

void BoxShopLootBox::ButFreeDiamondPack() {
  GameManager* gm = GameManager::Of(world());
  if (gm == nullptr) return;
  gm->PlayOneShot(gm->clipButtonTap);
  gm->OpenWatchAdOffer(kOfferFreeDiamond, "20");
}

namespace {
// Goes straight to the wallet instead of through reward_apply::Gold, so CountCollectBelowTarget is
// not run for these packs.
void AddGold(engine::World* world, const char* amount) {
  if (GameManager* gm = GameManager::Of(world)) gm->wallet().Earn(Currency::Gold, amount);
}
void AddDiamond(engine::World* world, const char* amount) {
  if (GameManager* gm = GameManager::Of(world)) gm->wallet().Earn(Currency::Diamond, amount);
}
}  // namespace

void BoxShopLootBox::ButNormalGoldPack() { AddGold(world(), "5000"); }
void BoxShopLootBox::ButBigGoldPack() { AddGold(world(), "50000"); }
void BoxShopLootBox::ButNormalDiamondPack() { AddDiamond(world(), "1000"); }
void BoxShopLootBox::ButBigDiamondPack() { AddDiamond(world(), "20000"); }

void BoxShopLootBox::SetRewardCard(int typeBox) {
  GameManager* gm = GameManager::Of(world());
  if (gm == nullptr) return;
  // typeBox indexes the box table below, so it is checked first. Returning here also leaves a deal
  // that is still pending untouched.
  if (typeBox < 0 || typeBox > 2) {
    engine::Log::Warning("BoxShopLootBox: no box of type " + std::to_string(typeBox));
    return;
  }
  // A deal still on the table was paid for: apply it before it is replaced.
  if (dealPending) ButConfirmCard();

  gm->PlayOneShot(gm->clipOpenLootBox);
  // The two lists run in parallel, one entry in each per manager card, so they are cleared
  // together and must be filled together.
  listRewardManager.clear();
  listRewardLevel.clear();
  rewardWheel = 0;
  rewardMoney = "0";
  rewardGold = 0;
  rewardDiamond = 0;

  // Starts at the total income and is carried from one money card to the next within this deal.
  std::string running = gm->GetTotalIncome();
  // The limit grows with levelFireman up to 100. A maxGoldReward of 50 at level 120 gives 50 × 100
  // = 5000. The product is formed in 64 bits and then clamped, so large content values cannot
  // overflow.
  const int goldCap = ClampToInt(static_cast<int64_t>(gm->maxGoldReward) * std::min(gm->levelFireman, 100));
  const int diamondCap =
      ClampToInt(static_cast<int64_t>(gm->maxDiamondReward) * std::min(gm->levelFireman, 50));

  engine::Random& random = world()->random();
  // Rows are in typeBox order: free, blue, gold. As the upper ends are exclusive, they deal 1 to
  // 2, 1 to 3 and 2 to 3 cards.
  const BoxSettings boxes[] = {
      {effectFreeBox, 1, 3, 0, 2, 0.1f, {ClassManager::Normal}},
      {effectBlueBox, 1, 4, 1, 3, 0.5f, {ClassManager::Normal, ClassManager::Rare, ClassManager::Epic}},
      {effectGoldBox, 2, 4, 2, 4, 0.0f, {ClassManager::Rare, ClassManager::Legendary}},
  };
  const BoxSettings& box = boxes[typeBox];
  SetShown(box.effect, true);
  const int cards = random.Range(box.cardsFrom, box.cardsTo);
  // Drawn once per deal, so all money cards of one deal share the same factor, sprite and tier.
  const int moneyTier = random.Range(box.tierFrom, box.tierTo);
  const bool scaled = box.scale > 0;
  // With a goldCap of 5000 the free box draws from 500, the blue box from 2500 and the gold box,
  // unscaled, from the full 5000.
  const int goldDraw = scaled ? Scaled(goldCap, box.scale) : goldCap;
  const int diamondDraw = scaled ? Scaled(diamondCap, box.scale) : diamondCap;
  const int levelDraw = scaled ? Scaled(gm->maxUpgradeReward, box.scale) : gm->maxUpgradeReward;
  // The floor of 1 keeps the spin draw valid when scaling rounds to nothing: a maxWheelReward of 4
  // at 0.1 rounds to 0, is lifted to 1, and the card then gives one spin.
  const int wheelDraw = scaled ? std::max(1, Scaled(gm->maxWheelReward, box.scale)) : gm->maxWheelReward;

  // Locked and owned managers alike, in roster order.
  std::vector<int> pool;
  // The pool holds roster indices, because the deal stores indices and the managers are looked up
  // again when it is confirmed.
  for (int i = 0; i < static_cast<int>(gm->listManager.size()); ++i)
    if (std::find(box.pool.begin(), box.pool.end(), gm->listManager[i].classType) != box.pool.end())
      pool.push_back(i);

  engine::Object* templ = containCard != nullptr ? containCard->Child(0) : nullptr;
  // Removes the cards of the previous deal but keeps child 0, the template. Counting down keeps
  // the indices still to be visited valid while children go away.
  if (containCard != nullptr)
    for (int i = containCard->ChildCount() - 1; i >= 1; --i) world()->Destroy(containCard->Child(i));
  if (templ == nullptr)
    engine::Log::Warning("BoxShopLootBox: no card template under containCard; the deal is not shown");

  for (int j = 0; j < cards; ++j) {
    engine::Object* cardObject = templ;
    // The template already shows the first card when it is copied, so each kind below must set
    // picture, text and tier, which Show does in one call.
    if (j > 0 && templ != nullptr) cardObject = world()->Instantiate(*templ, containCard);
    if (cardObject != nullptr) cardObject->SetActive(true);
    CardReward* card = cardObject != nullptr ? cardObject->GetComponent<CardReward>() : nullptr;
    CardReward blank;  // stands in for a missing view, so the deal is the same either way
    CardReward& view = card != nullptr ? *card : blank;

    // Five kinds: 0 manager, 1 money, 2 gold, 3 diamonds, 4 spins.
    int kind = random.Range(0, 5);
    if (kind == 0 && pool.empty()) {
      // Broken roster content: no manager of this box's classes. Another kind is dealt.
      engine::Log::Warning("BoxShopLootBox: the roster has no manager for box " + std::to_string(typeBox) +
                           "; a different card is dealt");
      kind = random.Range(1, 5);
    }
    switch (kind) {
      case 0: {
        const int index = pool[random.Range(0, static_cast<int>(pool.size()))];
        const ManagerCharacter& manager = gm->listManager[index];
        listRewardManager.push_back(index);
        int levels = 0;
        std::string value = "NEW";
        // A level count of 0 marks an unlock card. The lock state is read at dealing time, so a
        // locked manager dealt twice shows "NEW" on both cards, and the second then adds 0 levels.
        if (manager.unlocked) {
          levels = random.Range(0, levelDraw) + 1;
          value = PlusCount(levels, "level", "levels");
        }
        listRewardLevel.push_back(levels);
        view.Show(manager.iconFull, value, manager.classType);
        break;
      }
      case 1: {
        // Multiplies the carried amount, so further money cards build on earlier ones. With an
        // income of 100 and the factor "20", the first card is worth 2000, the second 40000, and
        // rewardMoney ends at 42000.
        running = StringMath::NhanSoNguyen(running, kMoneyFactor[moneyTier]);
        rewardMoney = StringMath::CongSoNguyen(rewardMoney, running);
        // The cast relies on the classes being numbered Normal, Rare, Epic, Legendary from 0.
        const auto tier = static_cast<ClassManager>(moneyTier);
        view.Show(view.MoneyPack(tier), "+" + ShortAmount(running, true), tier);
        break;
      }
      case 2: {
        const int v = GameManager::RoundNumber(random.Range(0, goldDraw) + 1);
        rewardGold = AddSaturated(rewardGold, v);
        // Measured against the full goldCap, not the scaled goldDraw, so a cheaper box also shows
        // lower tiers. With a cap of 1000 the blue box draws 1 to 500 before rounding, and 500
        // does not pass the Epic bound of 500.
        const ClassManager tier = AmountTier(v, goldCap);
        view.Show(view.GoldPack(tier), "+" + ShortAmount(std::to_string(v), false), tier);
        break;
      }
      case 3: {
        const int v = GameManager::RoundNumber(random.Range(0, diamondDraw) + 1);
        rewardDiamond = AddSaturated(rewardDiamond, v);
        const ClassManager tier = AmountTier(v, diamondCap);
        view.Show(view.DiamondPack(tier), "+" + ShortAmount(std::to_string(v), false), tier);
        break;
      }
      default: {
        // Gives 1 to wheelDraw spins. Unlike gold and diamonds, the count is not rounded, and the
        // card is Rare whatever its size.
        const int v = random.Range(0, wheelDraw) + 1;
        rewardWheel = AddSaturated(rewardWheel, v);
        view.Show(view.iconWheelSpin, PlusCount(v, "spin", "spins"), ClassManager::Rare);
        break;
      }
    }
  }
  SetShown(boxReward, true);
  // Raised last, when every deal field is filled, because from here on a confirmation pays those
  // fields.
  dealPending = true;
}

void DealFreeLootBox(GameManager& game) {
  GameManager* gm = &game;
  BoxShopLootBox* shop = gm != nullptr && gm->boxShopLootBox != nullptr
                             ? gm->boxShopLootBox->GetComponent<BoxShopLootBox>()
                             : nullptr;
  if (shop == nullptr) {
    engine::Log::Warning("the free loot box was earned but the scene has no shop panel to deal it");
    return;
  }
  // The advertisement was the price, so the box is dealt directly, without PayPrice.
  shop->SetRewardCard(0);
}

void BoxShopLootBox::ButConfirmCard() {
  GameManager* gm = GameManager::Of(world());
  if (gm == nullptr) return;
  if (dealPending) {
    // Lowered before anything is paid, so a second call finds no deal and only hides the overlay.
    dealPending = false;
    gm->PlayOneShot(gm->clipGetReward);
    gm->Vibrate(gm->timeVibrateReward);
    // The lock state counts as it is now: a manager dealt twice is unlocked by its first card.
    for (size_t i = 0; i < listRewardManager.size(); ++i)
      reward_apply::Manager(*gm, listRewardManager[i], i < listRewardLevel.size() ? listRewardLevel[i] : 0);
    reward_apply::Money(*gm, rewardMoney);
    reward_apply::Gold(*gm, rewardGold);
    reward_apply::Diamond(*gm, rewardDiamond);
    // Spins have no reward_apply function, so the zero check those functions make is done here.
    if (rewardWheel > 0) gm->wallet().Earn(Currency::Spins, std::to_string(rewardWheel));
  }
  // The panel does not remember which box was opened, so all three effects are hidden.
  // SetRewardCard relies on settling an old deal before it shows the new effect, which would
  // otherwise be switched off here.
  SetShown(effectFreeBox, false);
  SetShown(effectBlueBox, false);
  SetShown(effectGoldBox, false);
  SetShown(boxReward, false);
}

// Closing does not settle a pending deal; it stays in the fields until it is confirmed or the next
// SetRewardCard applies it.
void BoxShopLootBox::ButCloseBox() {
  GameManager* gm = GameManager::Of(world());
  if (gm != nullptr) gm->PlayOneShot(gm->clipCloseBox);
  object()->SetActive(false);
}

// The deal fields and dealPending are left out on purpose: they are state of the running game, not
// content.
void BoxShopLootBox::Reflect(engine::Reflector& r) {
  r.Field("boxReward", boxReward);
  r.Field("effectFreeBox", effectFreeBox);
  r.Field("effectBlueBox", effectBlueBox);
  r.Field("effectGoldBox", effectGoldBox);
  r.Field("containCard", containCard);
  r.Field("costBlueBox", costBlueBox);
  r.Field("costGoldBox", costGoldBox);
  r.Field("textCostBlue", textCostBlue);
  r.Field("textCostGold", textCostGold);
}

// tier, hideAt and spareName are set while the game runs and so are not listed.
void CardReward::Reflect(engine::Reflector& r) {
  r.Field("borderCard", borderCard);
  r.Field("colorCard", colorCard);
  r.Field("iconCard", iconCard);
  r.Field("textValue", textValue);
  r.Field("borderNormal", borderNormal);
  r.Field("borderRare", borderRare);
  r.Field("borderEpic", borderEpic);
  r.Field("borderLegendary", borderLegendary);
  r.Field("colorNormal", colorNormal);
  r.Field("colorRare", colorRare);
  r.Field("colorEpic", colorEpic);
  r.Field("colorLegendary", colorLegendary);
  r.Field("moneyPackA", moneyPackA);
  r.Field("moneyPackB", moneyPackB);
  r.Field("moneyPackC", moneyPackC);
  r.Field("moneyPackD", moneyPackD);
  r.Field("goldPackA", goldPackA);
  r.Field("goldPackB", goldPackB);
  r.Field("goldPackC", goldPackC);
  r.Field("goldPackD", goldPackD);
  r.Field("diamondPackA", diamondPackA);
  r.Field("diamondPackB", diamondPackB);
  r.Field("diamondPackC", diamondPackC);
  r.Field("diamondPackD", diamondPackD);
  r.Field("iconWheelSpin", iconWheelSpin);
}

}  // namespace game
