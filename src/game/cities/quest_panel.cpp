// The quest panel: at most three open quests of the current city, each a copy of the row
// template, and the city's claimed count.
#include <algorithm>
#include <string>

#include "engine/object.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/cities/city_flow.h"
#include "game/cities/level_map.h"
#include "game/cities/quest_show.h"
#include "game/core/events.h"
#include "game/core/game_manager.h"
#include "game/core/scene_helpers.h"

namespace game {

namespace {

constexpr int kShownRows = 3;
// The rows stack downwards from the template's place, this far apart beyond their height.
constexpr float kRowGap = 8;

bool IsAmountQuest(TypeQuest type) {
  return type == TypeQuest::CollectMoney || type == TypeQuest::CollectGold || type == TypeQuest::CollectDiamond;
}

// Progress, its text and bar, and which group shows. The shown value stays within 0 and the
// target: counting quests run past it, and a damaged save could hold a negative count.
void ShowProgress(QuestShow& row, const QuestInfor& quest) {
  const int64_t target = quest.targetValue;
  const int64_t shown = std::clamp<int64_t>(quest.currentValue, 0, std::max<int64_t>(target, 0));
  const std::string v = std::to_string(shown);
  const std::string t = std::to_string(target);
  SetText(row.textProcess, IsAmountQuest(quest.typeQuest) ? ShortAmount(v, false) + "/" + ShortAmount(t, false)
                                                          : v + "/" + t);
  SetFill(row.processQuest,
          target > 0 ? static_cast<float>(static_cast<double>(shown) / static_cast<double>(target)) : 1.0f);
  const bool complete = shown >= target;
  SetShown(row.objProcess, !complete);
  SetShown(row.objComplete, complete);
}

// The rows on show, oldest first; calls fn(row) for each.
template <class Fn>
void ForEachRow(const GameManager& gm, Fn fn) {
  if (gm.containQuest == nullptr) return;
  for (int i = 1; i < gm.containQuest->ChildCount(); ++i) {
    engine::Object* child = gm.containQuest->Child(i);
    if (child->isDying() || !child->activeSelf()) continue;
    if (auto* row = child->GetComponent<QuestShow>()) fn(*row);
  }
}

}  // namespace

// The rows are kept from one refresh to the next: each shown quest takes the next existing
// row, a row is copied from the template only when there are not enough, and rows left over
// go (a city has run out of open quests).
void ListenForQuestPanel(GameManager& game) {
  Channel<QuestsChanged>(*game.world()).Listen("cities: quest panel", [&game](const QuestsChanged& changed) {
    GameManager* gm = &game;
    if (changed.moneyOnly)
      gm->UpdateQuest();
    else
      gm->ShowQuest();
  });
}

void GameManager::ShowQuest() {
  City* city = GetCurrentCity();
  engine::Object* templ = containQuest != nullptr ? containQuest->Child(0) : nullptr;
  engine::Object* kept[kShownRows] = {};
  int keptCount = 0;
  if (containQuest != nullptr) {
    for (int i = 1; i < containQuest->ChildCount(); ++i) {
      engine::Object* old = containQuest->Child(i);
      if (old->isDying()) continue;
      if (keptCount < kShownRows && old->GetComponent<QuestShow>() != nullptr) {
        kept[keptCount++] = old;
      } else {
        old->SetActive(false);  // gone from view and from clicks at once; freed at the frame's end
        world()->Destroy(old);
      }
    }
  }
  int claimed = 0;
  int rows = 0;
  if (city != nullptr) {
    for (int k = 0; k < static_cast<int>(city->listQuest.size()) && rows < kShownRows; ++k) {
      const QuestInfor& quest = city->listQuest[k];
      if (quest.isDone != 0) {
        ++claimed;
        continue;
      }
      if (templ == nullptr) continue;  // no panel: the count is still kept
      engine::Object* copy = rows < keptCount ? kept[rows] : world()->Instantiate(*templ, containQuest);
      // Named after its quest, so a row's path says which quest it shows.
      copy->SetName(templ->name() + std::to_string(k));
      if (auto* rect = copy->GetComponent<engine::RectTransform>()) {
        const auto* from = templ->GetComponent<engine::RectTransform>();
        rect->SetAnchoredPosition({rect->anchoredPosition().x, from->anchoredPosition().y - static_cast<float>(rows) * (from->sizeDelta().y + kRowGap)});
      }
      copy->SetActive(true);
      ++rows;
      QuestShow* row = copy->GetComponent<QuestShow>();
      if (row == nullptr) continue;
      row->indexQuest = k;
      row->typeQuest = quest.typeQuest;
      SetSprite(row->iconQuest, quest.iconQuest);
      SetSprite(row->iconDone, quest.iconQuest);
      SetText(row->textName, quest.nameQuest);
      row->pointTarget = quest.pointTarget;
      ShowProgress(*row, quest);
    }
  }
  for (int i = rows; i < keptCount; ++i) {
    kept[i]->SetActive(false);
    world()->Destroy(kept[i]);
  }
  SetShown(templ, false);
  maxProcessQuest = city != nullptr ? static_cast<int>(city->listQuest.size()) : 0;
  currentProcessQuest = claimed;
  SetText(textProcessQuest, std::to_string(currentProcessQuest) + "/" + std::to_string(maxProcessQuest));
  SetFill(imgProcessQuest,
          maxProcessQuest > 0 ? static_cast<float>(currentProcessQuest) / static_cast<float>(maxProcessQuest) : 1.0f);
  CityFlow::Of(*this).TestCityCompletion();
}

void GameManager::UpdateQuest() {
  const City* city = GetCurrentCity();
  if (city == nullptr) return;
  bool done = false;
  ForEachRow(*this, [&](QuestShow& row) {
    if (done || row.typeQuest != TypeQuest::CollectMoney || !IsShown(row.objProcess)) return;
    if (row.indexQuest >= 0 && row.indexQuest < static_cast<int>(city->listQuest.size()))
      ShowProgress(row, city->listQuest[row.indexQuest]);
    done = true;
  });
}

void GameManager::ButShowHideQuests() {
  if (containQuest != nullptr) containQuest->SetActive(!containQuest->activeSelf());
}

}  // namespace game
