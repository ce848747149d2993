// The income engine: every building's timer advances each frame; a full timer pays itself
// (automatic buildings) or waits to be collected by hand. Also the income-per-minute display,
// spread over frames, and the total income that sizes rewards.
#include <string>

#include "engine/camera.h"
#include "engine/world.h"
#include "game/bignum/string_math.h"
#include "game/core/city.h"
#include "game/core/events.h"
#include "game/core/game_manager.h"
#include "game/core/reward_looks.h"
#include "game/core/scene_helpers.h"

namespace game {

namespace {

bool IsOnScreen(engine::World& world, const engine::Object* mesh) {
  if (mesh == nullptr || !mesh->activeInHierarchy()) return false;
  const engine::Camera* camera = world.mainCamera();
  return camera != nullptr && camera->IsVisible(mesh->position());
}

}  // namespace

void GameManager::RunProfitBuildings() {
  const float frameTime = world()->time().deltaTime;
  for (RunTimeProfit& record : listRunProfit) {
    if (!record.isRun) continue;
    // While the player taps the city the timers run faster: (speedUpUse - 1) / 50 more a
    // frame at 60 frames a second, scaled by the frame time so that a 120 Hz phone gains
    // what a 60 Hz one does.
    record.running += frameTime * (1 + (speedUpUse - 1) * (60.0f / 50.0f));
    if (record.running < record.totalTime) continue;
    record.running = record.totalTime;  // time beyond the end of the cycle is dropped
    if (!record.isAuto) {
      record.isRun = false;  // the full timer waits for the player to collect
      continue;
    }
    const std::string amount = isXIncome ? StringMath::NhanSoNguyen(record.profit, "2") : record.profit;
    wallet().Earn(Currency::Money, amount);
    record.running = 0;
    // Buildings of cities that are not shown pay silently.
    if (IsOnScreen(*world(), record.meshShow)) {
      PlayOneShot(clipGetCash);
      ShowEarnEffect(record, amount);
    }
    AddCollectMoneyProgress(record.profit);
  }
}

void GameManager::ShowEarnEffect(const RunTimeProfit& record, const std::string& paid) {
  engine::Camera* camera = world()->mainCamera();
  if (effectEarnMoney == nullptr || record.pointShowEffect == nullptr || camera == nullptr) return;
  // 10 units in front of the camera, under the point's place on screen, so the effect is
  // drawn over the city whatever the zoom.
  engine::Vec3 screen = camera->WorldToScreenPoint(record.pointShowEffect->position());
  screen.z = 10;
  engine::Object* effect =
      world()->Instantiate(*effectEarnMoney, camera->ScreenToWorldPoint(screen), effectEarnMoney->rotation());
  effect->SetActive(true);
  ShowEarnAmount(*effect, "+" + ShortAmount(paid, true), 1);
  world()->Destroy(effect, 1);
  // A few coins fly to the counter from a building that collects by itself.
  ShowCoinBurst(*world(), {screen.x, screen.y}, textTotalMoney, "", 4);
}

// The undoubled profit counts towards the open money quests of the city on screen.
void GameManager::AddCollectMoneyProgress(const std::string& profit) {
  City* city = GetCurrentCity();
  if (city == nullptr) return;
  const int64_t amount = QuestAmountFromMoney(profit);
  bool changed = false;
  for (int j = 0; j < static_cast<int>(city->listQuest.size()); ++j) {
    QuestInfor& quest = city->listQuest[j];
    if (quest.typeQuest != TypeQuest::CollectMoney || quest.isDone != 0 ||
        quest.currentValue >= quest.targetValue)
      continue;
    quest.currentValue = AddQuestProgress(quest.currentValue, amount);
    city->SaveQuest(j);
    changed = true;
  }
  if (changed) Emit(*world(), QuestsChanged{true});
}

float GameManager::GetPercentRunProfit(int index) const {
  if (index < 0 || index >= static_cast<int>(listRunProfit.size())) return 0;
  const RunTimeProfit& record = listRunProfit[index];
  return record.totalTime > 0 ? record.running / record.totalTime : 1;
}

std::string GameManager::GetTotalIncome() const {
  std::string total = "0";
  for (const RunTimeProfit& record : listRunProfit)
    if (record.isRun) total = StringMath::CongSoNguyen(total, record.profit);
  return total;
}

void GameManager::UpdateTextIncome() {
  indexIncome = 0;
  moneyIncomePerMin = std::string("0");  // a plain literal trips a false -Wrestrict in GCC 12
  runGetMoneyIncome = true;
}

// One record per frame, so the estimate costs at most one division and one multiplication
// a frame however many buildings there are.
void GameManager::GetIncomePerMin() {
  if (!runGetMoneyIncome) return;
  const int i = indexIncome;
  if (i < static_cast<int>(listRunProfit.size())) {
    const RunTimeProfit& record = listRunProfit[i];
    if (record.isRun && record.isAuto) {
      // The per-second rate is rounded down before it is multiplied by 60.
      // Scratch texts keep their capacity from frame to frame: no allocation once warm.
      static std::string perSecond, perMinute, total;
      StringMath::ChiaSoNguyenInto(perSecond, record.profit, CycleSeconds(record));
      StringMath::NhanSoNguyenInto(perMinute, perSecond, "60");
      StringMath::CongSoNguyenInto(total, moneyIncomePerMin, perMinute);
      moneyIncomePerMin.swap(total);
    }
  } else {
    // What the player earns: automatic income doubles while the x2 boost runs.
    const std::string shown = isXIncome ? StringMath::NhanSoNguyen(moneyIncomePerMin, "2") : moneyIncomePerMin;
    SetText(textIncomeMoney, ShortAmount(shown, true) + "/min");
    runGetMoneyIncome = false;
  }
  indexIncome += 1;
}

int GameManager::RoundNumber(int numberInput) {
  const int digits = static_cast<int>(std::to_string(numberInput).size());  // a '-' counts
  int scale = 1;
  for (int k = 2; k < digits; ++k) scale *= 10;
  return scale * engine::RoundToInt(static_cast<float>(numberInput) / static_cast<float>(scale));
}

// A manager's part of a building's income at that level: the roster's figure, kept here with
// the roster it reads, since the buildings below the staff count it too.
std::string GameManager::GetManagerMoneyIncome(int levelInput, int indexManager) const {
  if (indexManager < 0 || indexManager >= static_cast<int>(listManager.size()) || levelInput <= 0) return "0";
  return StringMath::NhanSoNguyen(listManager[indexManager].income, std::to_string(levelInput));
}

}  // namespace game
