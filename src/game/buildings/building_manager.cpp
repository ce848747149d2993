#include "game/buildings/building_manager.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/render_model.h"
#include "engine/store/store.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/ambience/people.h"
#include "game/bignum/string_math.h"
#include "game/buildings/title_building.h"
#include "game/core/city.h"
#include "game/core/events.h"
#include "game/core/game_manager.h"
#include "game/core/run_time_profit.h"
#include "game/core/save_keys.h"
#include "game/core/scene_helpers.h"
#include "game/core/quest.h"
#include "game/buildings/fire_man_manager.h"
#include "game/roads/graph.h"

namespace game {

// WriteLook uses these strings as material names and the state dump prints them, so changing one
// affects both. The return after the switch makes a value outside the three states read as clean.
const char* BuildingStateName(BuildingState state) {
  switch (state) {
    case BuildingState::clean: return "clean";
    case BuildingState::burnt: return "burnt";
    case BuildingState::light: return "light";
  }
  return "clean";
}

BuildingManager::BuildingManager() {
  // ShowEffectConfettis hands this name to Invoke, so the two strings must stay equal for the
  // delayed hiding to work.
  RegisterCall("DisableEffectConfettis", &BuildingManager::DisableEffectConfettis);
}

// ---- loading and saving -------------------------------------------------------------------

void BuildingManager::LoadData() {
  engine::SavedStore& store = world()->store();
  buildState = static_cast<BuildingState>(ReadIntInRange(store, KeyBuildingState(idBuilding), 0, 0, 2));
  levelBuilding = ReadIntInRange(store, KeyBuildingLevel(idBuilding), levelBuilding, 1, INT32_MAX);
  // A manager index must name a roster entry; anything else reads as the designer value.
  const GameManager* gm = GameManager::Of(world());
  const int rosterSize = gm != nullptr ? static_cast<int>(gm->listManager.size()) : 0;
  idManager = ReadIntInRange(store, KeyIDManager(idBuilding), idManager, -1, rosterSize - 1);
}

// Writes the state alone; level, manager and firemen are stored by the methods that change them.
void BuildingManager::SaveData() {
  engine::SavedStore& store = world()->store();
  store.SetInt(KeyBuildingState(idBuilding), static_cast<int>(buildState));
  store.Flush();
}

void BuildingManager::CallLoad() {
  LoadData();
  GameManager* gm = GameManager::Of(world());
  if (gm == nullptr) return;
  indexRunProfit = static_cast<int>(gm->listRunProfit.size());
  gm->listRunProfit.emplace_back(0.0f, GetTimeCooldow(levelBuilding), GetEarnAuto(),
                                 buildState == BuildingState::light, GetBuildingIncome(), meshShow,
                                 pointShowEffect);
}

RunTimeProfit* BuildingManager::Record() const {
  GameManager* gm = GameManager::Of(world());
  if (gm == nullptr || indexRunProfit < 0 || indexRunProfit >= static_cast<int>(gm->listRunProfit.size()))
    return nullptr;
  return &gm->listRunProfit[indexRunProfit];
}

const ManagerCharacter* BuildingManager::Manager() const {
  GameManager* gm = GameManager::Of(world());
  if (gm == nullptr || idManager < 0 || idManager >= static_cast<int>(gm->listManager.size()))
    return nullptr;
  return &gm->listManager[idManager];
}

// ---- formulas ---------------------------------------------------------------------------

std::string BuildingManager::GetMoneyIncome(int levelInput) const {
  return StringMath::NhanSoNguyen(profitBuilding, std::to_string(levelInput));
}

std::string BuildingManager::GetBuildingIncome() const {
  std::string income = GetMoneyIncome(levelBuilding);
  if (const ManagerCharacter* manager = Manager())
    income = StringMath::CongSoNguyen(
        income, GameManager::Of(world())->GetManagerMoneyIncome(manager->level, idManager));
  return income;
}

std::string BuildingManager::GetCollectedIncome() const {
  std::string income = GetBuildingIncome();
  const GameManager* gm = GameManager::Of(world());
  if (gm != nullptr && gm->isXIncome) income = StringMath::NhanSoNguyen(income, "2");
  return income;
}

// Each level above the first takes off 0.2 s and each manager star 3 s, down to a floor of 1 s.
// With timeCooldown 10 at level 11, a is 10 - 2 = 8; a manager with 2 stars leaves 2 s, and one
// with 3 stars would give -1 and is held at 1 s.
float BuildingManager::GetTimeCooldow(int levelInput) const {
  const float a = timeCooldown + static_cast<float>(levelInput - 1) / -5.0f;
  if (a < 1) return 1;
  const ManagerCharacter* manager = Manager();
  const float b = manager ? 3.0f * static_cast<float>(manager->star) : 0.0f;
  return std::max(a - b, 1.0f);
}

// The answer is derived from the manager and his level and is not stored here, so the record's
// isAuto has to be refreshed through UpdateEarnAuto when either changes.
bool BuildingManager::GetEarnAuto() const {
  const ManagerCharacter* manager = Manager();
  return manager != nullptr && manager->level >= levelManagerCanAuto;
}

// The price for leaving levelInput: costUpgrade "50" at level 4 asks "200" for the step to level
// 5.
std::string BuildingManager::GetMoneyUpgrade(int levelInput) const {
  return StringMath::NhanSoNguyen(costUpgrade, std::to_string(levelInput));
}

// ---- state machine ----------------------------------------------------------------------

void BuildingManager::SetFireScale(float scale) {
  if (buildFire == nullptr) return;
  for (int i = 0; i < buildFire->ChildCount(); ++i)
    buildFire->Child(i)->SetLocalScale(engine::Vec3{scale, scale, scale});
  WriteFireLook(scale);
}

// Applies a state to the children, render models, label and store. The clean child also stays
// visible in the light state, with the light child shown beside it. buildState is set first
// because WriteLook and SaveData read it.
void BuildingManager::ChangeBuildingState(BuildingState newState) {
  buildState = newState;
  const bool burnt = newState == BuildingState::burnt;
  SetShown(buildClean, !burnt);
  SetShown(buildBurnt, burnt);
  SetShown(buildFire, burnt);
  SetShown(buildLight, newState == BuildingState::light);
  WriteLook();
  // A new fire starts at full size; without this the flame points would keep the scale 0 that the
  // end of an earlier countdown left on them.
  if (burnt) SetFireScale(1);
  if (myTitle != nullptr) myTitle->SetTitleState(buildState);
  SaveData();
}

void BuildingManager::NextBuildingState() {
  switch (buildState) {
    case BuildingState::clean: ChangeBuildingState(BuildingState::burnt); break;
    case BuildingState::burnt: ChangeBuildingState(BuildingState::light); break;
    case BuildingState::light: ChangeBuildingState(BuildingState::clean); break;
  }
}

void BuildingManager::SetRunFireTime() {
  if (setFireTime) return;
  setFireTime = true;
  const GameManager* gm = GameManager::Of(world());
  const float fightSeconds = gm != nullptr ? gm->GetSpeedFightFireman() : 0.0f;
  // However strong the crew, a fire lasts at least 5 s.
  runTimeBurning = std::max(timeBurning - fightSeconds, 5.0f);
}

void BuildingManager::Start() {
  // Reapplies the loaded state to bring children, models and label in line with it. LoadFireman
  // follows, so its changes to the label come after SetTitleState.
  ChangeBuildingState(buildState);
  if (buildState == BuildingState::burnt) LoadFireman();
}

void BuildingManager::Update() {
  GameManager* gm = GameManager::Of(world());
  if (setFireTime) {
    runTimeBurning -= world()->time().deltaTime;
    if (runTimeBurning <= 0) FireOut();
    // Against the nominal duration: a fire shortened by the crew starts below a full bar.
    const float ratio = timeBurning > 0 ? runTimeBurning / timeBurning : 0;
    SetFireScale(ratio);
    if (myTitle != nullptr) SetFill(myTitle->processFire, ratio);
  }
  if (buildState == BuildingState::light && gm != nullptr) {
    const float fraction = gm->GetPercentRunProfit(indexRunProfit);
    if (myTitle == nullptr) return;
    SetFill(myTitle->processEarn, fraction);
    SetFill(myTitle->processEarnSpeed, fraction);
    // The string arithmetic runs once per finished cycle, when the button first shows.
    if (fraction >= 1 && myTitle->butEarn != nullptr && !myTitle->butEarn->activeSelf() && !GetEarnAuto()) {
      SetText(myTitle->earMoney, ShortAmount(GetCollectedIncome(), true));
      SetShown(myTitle->butEarn, true);
    }
  }
}

void BuildingManager::FireOut() {
  GameManager* gm = GameManager::Of(world());
  runTimeBurning = 0;
  setFireTime = false;
  if (gm != nullptr) {
    gm->PlayOneShot(gm->clipBuildingFinish);
    gm->Vibrate(gm->timeVibrateFireOut);
  }
  ChangeBuildingState(BuildingState::light);
  // The call button's caption said crews were on this fire: it says so no longer.
  Emit(*world(), CallButtonStale{});
  // Its onlookers cheer, quests count it and the tutorial moves on.
  Emit(*world(), FirePutOut{idBuilding, &listPeoples});
  ShowEffectConfettis();
  if (RunTimeProfit* record = Record()) {
    record->running = 0;
    record->isRun = true;
    // A managed building earns on its own again from now: the income per minute says so.
    if (record->isAuto && gm != nullptr) gm->UpdateTextIncome();
  }
  for (size_t i = 0; i < myFireman.size(); ++i) {
    FireManManager* fireman = myFireman[i].Get();
    if (fireman != nullptr) fireman->SetHappy(2.0f + 0.25f * static_cast<float>(i));
  }
}

std::string BuildingManager::SetClickEarnMoney() {
  GameManager* gm = GameManager::Of(world());
  if (gm == nullptr) return "0";
  const std::string amount = GetBuildingIncome();
  const std::string paid = gm->isXIncome ? StringMath::NhanSoNguyen(amount, "2") : amount;
  gm->wallet().Earn(Currency::Money, paid);
  if (RunTimeProfit* record = Record()) {
    record->running = 0;
    record->isRun = true;
  }
  // Money quests count the undoubled amount, and only while below their target.
  City* city = gm->GetCurrentCity();
  if (city == nullptr) return paid;
  const int64_t progress = QuestAmountFromMoney(amount);
  bool changed = false;
  for (int j = 0; j < static_cast<int>(city->listQuest.size()); ++j) {
    QuestInfor& quest = city->listQuest[j];
    if (quest.typeQuest != TypeQuest::CollectMoney || quest.currentValue >= quest.targetValue) continue;
    quest.currentValue = AddQuestProgress(quest.currentValue, progress);
    city->SaveQuest(j);
    changed = true;
  }
  if (changed) Emit(*world(), QuestsChanged{true});
  return paid;
}

void BuildingManager::ShowEffectConfettis() {
  if (effectConfettis != nullptr) {
    // A one-off burst over the roof, restarted each time the building is restored.
    engine::ParticleEmitter& burst = engine::RenderModel<engine::ParticleEmitter>(*effectConfettis);
    burst.kind = engine::ParticleKind::confetti;
    burst.count = 48;
    burst.size = 2.6f;
    burst.spread = 3.4f;
    burst.duration = 2.6f;
    burst.startTime = world()->time().time;
  }
  SetShown(effectConfettis, true);
  Invoke("DisableEffectConfettis", 3);
}

void BuildingManager::DisableEffectConfettis() { SetShown(effectConfettis, false); }

// ---- level and manager ------------------------------------------------------------------

void BuildingManager::UpdateEarnAuto() {
  RunTimeProfit* record = Record();
  if (record == nullptr) return;
  const bool was = record->isAuto;
  record->isAuto = GetEarnAuto();
  // An income that starts or stops shows in the income per minute now, not at the next
  // 15-second refresh.
  if (record->isAuto != was)
    if (GameManager* gm = GameManager::Of(world())) gm->UpdateTextIncome();
}

// Expects levelBuilding to be raised already, and carries it into record, label and store. running
// is not touched, so a cycle in progress goes on with the new length.
void BuildingManager::UpdateLevelBuilding() {
  const std::string income = GetBuildingIncome();
  if (RunTimeProfit* record = Record()) {
    record->totalTime = GetTimeCooldow(levelBuilding);
    record->profit = income;
  }
  if (myTitle != nullptr) SetText(myTitle->earMoney, ShortAmount(income, true));
  engine::SavedStore& store = world()->store();
  store.SetInt(KeyBuildingLevel(idBuilding), levelBuilding);
  store.Flush();
}

void BuildingManager::UpdateManager(int newIdManager) {
  idManager = newIdManager;
  engine::SavedStore& store = world()->store();
  store.SetInt(KeyIDManager(idBuilding), idManager);
  store.Flush();
  const std::string income = GetBuildingIncome();
  if (myTitle != nullptr) {
    const ManagerCharacter* manager = Manager();
    SetSprite(myTitle->iconManager, manager != nullptr ? manager->iconHead : myTitle->iconNoManager);
    SetText(myTitle->earMoney, ShortAmount(income, true));
  }
  if (RunTimeProfit* record = Record()) {
    record->profit = income;
    record->totalTime = GetTimeCooldow(levelBuilding);
  }
  UpdateEarnAuto();
  if (myTitle != nullptr) myTitle->ButEarn();
  if (newIdManager == -1) return;
  // A manager runs one building at a time: placing it here takes it from any other.
  GameManager* gm = GameManager::Of(world());
  if (gm == nullptr) return;
  for (engine::Object* cityObject : gm->listLevelMap) {
    City* city = cityObject != nullptr ? cityObject->GetComponent<City>() : nullptr;
    if (city == nullptr) continue;
    for (BuildingManager* other : city->levelBuildings)
      if (other != nullptr && other->indexRunProfit != indexRunProfit && other->idManager == newIdManager)
        other->UpdateManager(-1);
  }
}

// A manager's level affects income and auto-earn but not the cycle, which depends on his stars.
// totalTime is therefore left to UpdateStarManager.
void BuildingManager::UpdateLevelManager() {
  const std::string income = GetBuildingIncome();
  if (myTitle != nullptr) SetText(myTitle->earMoney, ShortAmount(income, true));
  if (RunTimeProfit* record = Record()) record->profit = income;
  UpdateEarnAuto();
  if (myTitle != nullptr) myTitle->ButEarn();
}

void BuildingManager::UpdateStarManager() {
  if (RunTimeProfit* record = Record()) record->totalTime = GetTimeCooldow(levelBuilding);
}

// ---- fireman slots ----------------------------------------------------------------------

int BuildingManager::NumberSlotFireman() const {
  // Each child of pointFireMan is one slot, so five children with two slots taken leave 3.
  const int slots = pointFireMan != nullptr ? pointFireMan->ChildCount() : 0;
  return slots - static_cast<int>(listIndexPointFireman.size());
}

int BuildingManager::GetIndexSlotFireman() {
  const int slots = pointFireMan != nullptr ? pointFireMan->ChildCount() : 0;
  auto taken = [&](int k) {
    return std::find(listIndexPointFireman.begin(), listIndexPointFireman.end(), k) != listIndexPointFireman.end();
  };
  int freeCount = 0;
  for (int k = 0; k < slots; ++k)
    if (!taken(k)) ++freeCount;
  if (freeCount == 0) return -1;
  // The pick-th free slot, counted without a list of them.
  int pick = world()->random().Range(0, freeCount);
  int slot = 0;
  for (; slot < slots; ++slot)
    if (!taken(slot) && pick-- == 0) break;
  listIndexPointFireman.push_back(slot);
  return slot;
}

void BuildingManager::RemoveOldFireman(int numberRemove) {
  const int count = std::min(static_cast<int>(listIndexPointFireman.size()), numberRemove);
  for (int i = 0; i < count; ++i) {
    // The lists are kept parallel; a fireman entry may be missing only if a caller broke that.
    if (!myFireman.empty()) {
      if (FireManManager* fireman = myFireman.front().Get()) fireman->ShowDestroy(0);
      myFireman.erase(myFireman.begin());
    }
    listIndexPointFireman.erase(listIndexPointFireman.begin());
  }
}

void BuildingManager::UpdateNumberFireman() {
  if (myTitle == nullptr) return;
  if (setFireTime) {
    SetShown(myTitle->numFireman, false);
    return;
  }
  // With 4 firemen needed and 1 arrived, the label shows "x3" and the bar stands at 0.75. A full
  // or overfull crew hides the number and empties the bar.
  int missing = numberFireman - countFireman;
  SetText(myTitle->numFireman, "x" + std::to_string(missing));
  if (missing <= 0) {
    SetShown(myTitle->numFireman, false);
    missing = 0;
  }
  SetFill(myTitle->processFire,
          numberFireman > 0 ? static_cast<float>(missing) / static_cast<float>(numberFireman) : 0.0f);
}

void BuildingManager::SaveFireman(bool saveMoneyOffset) {
  GameManager* gm = GameManager::Of(world());
  if (saveMoneyOffset && gm != nullptr) {
    // The arriving fireman's share of the call price leaves the escrow.
    std::string share = gm->moneyCallFirecar;
    if (gm->usingBoost) share = StringMath::ChiaSoNguyen(share, "2");
    gm->wallet().ReleaseEscrow(share);
  }
  std::string text;
  for (size_t i = 0; i < listIndexPointFireman.size() && i < myFireman.size(); ++i) {
    const FireManManager* fireman = myFireman[i].Get();
    if (fireman != nullptr && IsShown(fireman->waterGun)) text += std::to_string(listIndexPointFireman[i]) + ";";
  }
  if (!text.empty()) text.pop_back();
  engine::SavedStore& store = world()->store();
  store.SetString(KeyIndexFireman(idBuilding), text);
  store.SetInt(KeyCountFireman(idBuilding), countFireman);
  store.Flush();
}

namespace {

// The saved slot numbers, oldest first. An element that is not a decimal slot number of this
// building, or that repeats one, is dropped with a warning: the other firemen still come back.
std::vector<int> ParseSlots(std::string_view text, int slotCount, std::string_view key) {
  std::vector<int> slots;
  size_t begin = 0;
  // With 6 slots, "2;7;2;4x;5" gives 2 and 5: 7 is out of range, the second 2 is a repeat and "4x"
  // is not a number.
  while (begin <= text.size()) {
    size_t end = text.find(';', begin);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view piece = text.substr(begin, end - begin);
    int slot = -1;
    auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), slot);
    // from_chars stops at the first character it cannot use, so the pointer test is what rejects
    // "4x"; ec catches numbers too large for an int.
    const bool number = !piece.empty() && ec == std::errc() && ptr == piece.data() + piece.size();
    if (!number || slot < 0 || slot >= slotCount ||
        std::find(slots.begin(), slots.end(), slot) != slots.end()) {
      engine::Log::Warning("saved value '" + std::string(key) + "' has \"" + std::string(piece) +
                           "\", which is not a free slot of the building; that fireman is not restored");
    } else {
      slots.push_back(slot);
    }
    begin = end + 1;
  }
  return slots;
}

}  // namespace

void BuildingManager::LoadFireman() {
  engine::SavedStore& store = world()->store();
  // More arrived firemen than the fire needs (or fewer than none) is no state the game writes.
  countFireman = ReadIntInRange(store, KeyCountFireman(idBuilding), countFireman, 0, std::max(0, numberFireman));
  // Firemen who were still on their way are no longer counted: trucks can be called again.
  numberFiremanRegister = countFireman;
  const std::string key = KeyIndexFireman(idBuilding);
  const std::string text = store.GetString(key, "");
  if (!text.empty()) {
    const int slotCount = pointFireMan != nullptr ? pointFireMan->ChildCount() : 0;
    listIndexPointFireman = ParseSlots(text, slotCount, key);
    myFireman.clear();
  }
  GameManager* gm = GameManager::Of(world());
  // Slots that already have their fireman keep him; the others get a new one.
  const size_t standing = std::min(listIndexPointFireman.size(), myFireman.size());
  myFireman.resize(standing);
  std::vector<int> restored(listIndexPointFireman.begin(), listIndexPointFireman.begin() + standing);
  for (size_t i = standing; i < listIndexPointFireman.size(); ++i) {
    const int slot = listIndexPointFireman[i];
    engine::Object* templ = nullptr;
    if (gm != nullptr && !gm->listFiremanPre.empty())
      templ = gm->listFiremanPre[world()->random().Range(0, static_cast<int>(gm->listFiremanPre.size()))];
    engine::Object* copy = nullptr;
    FireManManager* fireman = nullptr;
    if (templ != nullptr && pointFireMan != nullptr) {
      copy = world()->Instantiate(*templ, pointFireMan->Child(slot));
      copy->SetLocalPosition(engine::Vec3{});
      copy->SetLocalRotation(engine::Quat::Identity());
      copy->SetActive(true);
      fireman = copy->GetComponentInChildren<FireManManager>(true);
      if (fireman != nullptr && fireman->object() == copy) fireman->madeFrom = templ;
    }
    if (fireman == nullptr) {
      // Slots and firemen stay parallel: a slot whose fireman cannot be made is freed.
      engine::Log::Warning("building " + std::to_string(idBuilding) + ": no fireman template to restore slot " +
                           std::to_string(slot));
      if (copy != nullptr) world()->Destroy(copy);
      continue;
    }
    fireman->buildBurnt = this;
    restored.push_back(slot);
    myFireman.push_back(fireman);
    fireman->SetFireWater(0);
  }
  listIndexPointFireman = std::move(restored);
  // Also when no fireman came back (a building without slots): a complete count must start
  // the countdown, or the building would wait for trucks it can no longer call.
  if (countFireman >= numberFireman) SetRunFireTime();
  UpdateNumberFireman();
  // The call button was laid out when the city loaded, before this building restored its
  // registered count: without a fresh look it could offer (and charge) a call for firemen
  // the building no longer needs.
  Emit(*world(), CallButtonStale{});
}

void BuildingManager::ClearLastFire() {
  if (countFireman == 0 && numberFiremanRegister == 0 && listIndexPointFireman.empty() && myFireman.empty())
    return;
  // Firemen are removed while the lists still name them; clearing the lists first would leave
  // their objects standing.
  RemoveOldFireman(static_cast<int>(listIndexPointFireman.size()));
  myFireman.clear();
  listIndexPointFireman.clear();
  countFireman = 0;
  numberFiremanRegister = 0;
  setFireTime = false;
  runTimeBurning = 0;
  engine::SavedStore& store = world()->store();
  // The saved crew is erased too, or LoadFireman could bring the old firemen back to a later fire.
  store.SetString(KeyIndexFireman(idBuilding), "");
  store.SetInt(KeyCountFireman(idBuilding), 0);
  store.Flush();
}

// ---- designer fields ----------------------------------------------------------------------

void BuildingManager::Reflect(engine::Reflector& r) {
  r.Field("buildClean", buildClean);
  r.Field("buildBurnt", buildBurnt);
  r.Field("buildFire", buildFire);
  r.Field("buildLight", buildLight);
  r.Field("pointTitle", pointTitle);
  r.Field("pointShowEffect", pointShowEffect);
  r.Field("meshShow", meshShow);
  r.Field("myTitle", myTitle);
  r.Field("buildState", buildState);
  r.Field("myNode", myNode);
  r.Field("pointFireMan", pointFireMan);
  r.Field("numberFireman", numberFireman);
  r.Field("timeBurning", timeBurning);
  r.Field("idBuilding", idBuilding);
  r.Field("nameBuilding", nameBuilding);
  r.Field("iconBuilding", iconBuilding);
  // This level and the idManager below are defaults, which LoadData replaces when valid saved
  // values exist.
  r.Field("levelBuilding", levelBuilding);
  r.Money("profitBuilding", profitBuilding);
  r.Field("timeCooldown", timeCooldown);
  r.Money("moneyBurnt", moneyBurnt);
  r.Money("moneyFireFight", moneyFireFight);
  r.Field("idManager", idManager);
  r.Field("levelManagerCanAuto", levelManagerCanAuto);
  r.Money("costAutoEarn", costAutoEarn);
  r.Money("costUpgrade", costUpgrade);
  r.Field("skillManagement", skillManagement);
  r.Field("effectConfettis", effectConfettis);
  r.Field("listPeoples", listPeoples);
}

// GameManager loads every building of every city at its creation, after the roster.
void GameManager::LoadBuildings() {
  // CallLoad appends one record per call, so record indices follow the order of the cities and,
  // within a city, the order of its buildings.
  for (engine::Object* city : listLevelMap) {
    City* map = city != nullptr ? city->GetComponent<City>() : nullptr;
    if (map == nullptr) continue;
    map->LoadQuest();
    for (BuildingManager* building : map->levelBuildings)
      if (building != nullptr) building->CallLoad();
  }
}

}  // namespace game
