#include "app/balance.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>

#include "app/balance_plot.h"
#include "app/script.h"
#include "engine/store/save_code.h"
#include "engine/ads/ad_network.h"
#include "engine/object.h"
#include "engine/screen.h"
#include "engine/ui.h"
#include "engine/ui_layout.h"
#include "engine/world.h"
#include "game/ads/ad_controller.h"
#include "game/buildings/building_manager.h"
#include "game/buildings/title_building.h"
#include "game/cities/quest_show.h"
#include "game/cities/title_bank_truck.h"
#include "game/core/camera_manager.h"
#include "game/core/city.h"
#include "game/core/game_manager.h"
#include "game/rewards/loot_box.h"
#include "game/rewards/spin_wheel.h"
#include "game/staff/manager_list.h"
#include "game/staff/staff_roster.h"

namespace app {

// The return after the switch covers a value outside the enum, which then reads as "none".
const char* AdStrategyName(AdStrategy strategy) {
  switch (strategy) {
    case AdStrategy::None: return "none";
    case AdStrategy::Some: return "some";
    case AdStrategy::All: return "all";
  }
  return "none";
}

const char* PlayerKindName(PlayerKind kind) {
  switch (kind) {
    case PlayerKind::Payback: return "payback";
    case PlayerKind::Quests: return "quests";
    case PlayerKind::Boxes: return "boxes";
  }
  return "payback";
}

AdStrategy ParseAdStrategy(const std::string& name) {
  for (AdStrategy strategy : {AdStrategy::None, AdStrategy::Some, AdStrategy::All})
    if (name == AdStrategyName(strategy)) return strategy;
  throw std::invalid_argument("--ads must be none, some or all");
}

PlayerKind ParsePlayerKind(const std::string& name) {
  for (PlayerKind kind : {PlayerKind::Payback, PlayerKind::Quests, PlayerKind::Boxes})
    if (name == PlayerKindName(kind)) return kind;
  throw std::invalid_argument("--player must be payback, quests or boxes");
}

namespace {

using game::BuildingManager;
using game::BuildingState;
using game::GameManager;
using nlohmann::json;

// Accepts null, so optional boxes and labels can be tested without a check of their own.
bool Shown(const engine::Object* object) { return object != nullptr && object->activeInHierarchy(); }

// Whether a button's content handlers call `method` (and, when given, on a component of
// that type).
bool Calls(const engine::Button& button, std::string_view method) {
  for (const engine::UiHandler& h : button.handlers)
    if (h.method == method) return true;
  return false;
}

class Player {
 public:
  Player(Session& session, const BalanceOptions& options, std::ostream* log)
      : session_(session), runner_(session, sink_), options_(options), log_(log) {
    runner_.beforeFrame = options.beforeFrame;
    runner_.afterFrame = options.afterFrame;
  }

  BalanceResult Play();

 private:
  engine::World& world() { return session_.world(); }
  GameManager* gm() { return GameManager::Of(&world()); }
  double now() const { return session_.seconds(); }
  float width() const { return static_cast<float>(session_.options().screenWidth); }
  float height() const { return static_cast<float>(session_.options().screenHeight); }

  // ---- acting through script steps ----
  void Do(const json& step);
  // Turns seconds into frames at 60 per second: 0.25 becomes 15 frames, 0.8 becomes 48. At least
  // one frame runs even for a tiny wait, so a loop built on waiting cannot stand still.
  void Wait(double seconds) { Do({{"frames", std::max<int64_t>(1, std::llround(seconds * 60))}}); }
  engine::Button* FindButton(engine::Object* root, std::string_view method);
  std::vector<engine::Button*> FindButtons(engine::Object* root, std::string_view method);
  // Keeps presses at least 4 pixels away from each screen edge.
  bool OnScreen(engine::Vec2 p) const { return p.x >= 4 && p.y >= 4 && p.x <= width() - 4 && p.y <= height() - 4; }
  std::optional<engine::Vec2> PressPoint(engine::Button* button);
  bool Press(engine::Button* button);
  bool PressByName(engine::Object* root, std::string_view method) { return Press(FindButton(root, method)); }
  // A world label: pans the camera until its button can be pressed.
  bool PressInWorld(engine::Button* button);
  // A row in a scrolling list: drags the list until the row can be pressed.
  bool PressInList(engine::Button* button, engine::Object* list);
  void Drag(engine::Vec2 from, engine::Vec2 to);

  // ---- reading the game ----
  game::City* city() { return gm() ? gm()->GetCurrentCity() : nullptr; }
  std::vector<BuildingManager*> buildings();
  double money() { return MoneyAmount(gm()->totalMoney); }
  bool Affordable(const std::string& price) { return MoneyAmount(price) <= money(); }
  int QuestsClaimed();
  std::vector<const game::QuestInfor*> OpenQuests();  // the quest panel's rows: open, in list order
  bool QuestOpen(game::TypeQuest type, int id = -2);

  // ---- what the player does ----
  bool Act();
  bool HandleOverlay();
  bool HandleTutorial();
  bool HandlePanels();
  bool ClaimQuests();
  bool FoldQuests(bool open);
  bool CollectCash();
  bool FightFires();
  bool Invest();
  bool PlaceManager(bool transferAllowed);
  bool UpgradeBuilding(BuildingManager* building, int times);
  bool UpgradeManagerOf(BuildingManager* building);
  bool UpgradeCrew();
  bool OpenBoxesForQuests();
  bool OpenBoxesWhenAffordable();
  bool OpenBox(bool goldBox);
  bool BoxQuestWaits();  // a gold or diamond quest is open and neither box nor spin is in hand
  // Whether buying for `cost` what adds `gain` a second brings the wanted fire no later.
  bool HelpsSaveFor(double fireCost, double cost, double gain);
  double IncomePerSecond();
  bool SpinWheel();
  bool WatchAds();
  bool Offer(engine::Button* opener, bool inWorld = false);

  void Track();
  // Something useful was done: the pause before it, if long, was idle time of the city.
  void Useful();
  void CloseIdle(BalanceCity& city, double until);
  void WriteState(int city);
  // After the last city asked for: on to the next one (its interstitial closed), if any.
  void MoveOn(int next);
  std::string Situation();  // what stands open, for a run that stopped
  void Sample();

  Session& session_;
  std::ostringstream sink_;  // the runner's dump output: the player prints none
  ScriptRunner runner_;
  BalanceOptions options_;
  std::ostream* log_;
  BalanceResult result_;
  double nextSample_ = 0;
  double lastSomeAd_ = -1e9;
  double nextCrew_ = 0;
  double lastUseful_ = 0;
  int levelsAtOnce_ = 5;  // building levels bought on one visit to its panel
  int shownCity_ = -1;
  bool watching_ = false;  // a rewarded video of ours is playing
  std::map<engine::Button*, double> unreachableUntil_;
  engine::Button* lastTapped_ = nullptr;  // the floating label pressed last, when, how often in a row
  double lastTapTime_ = -1e9;
  int sameTaps_ = 0;
};

// The step runs first and is recorded afterwards, and only with recordSteps on. Waits that follow
// each other are added up: 15 frames and then 48 are stored as one step of 63.
void Player::Do(const json& step) {
  runner_.RunStep(step);
  if (!options_.recordSteps) return;
  json& steps = result_.steps;
  // Waits run together into one step, so a written script stays readable.
  if (step.contains("frames") && !steps.empty() && steps.back().contains("frames"))
    steps.back()["frames"] = steps.back()["frames"].get<int64_t>() + step["frames"].get<int64_t>();
  else
    steps.push_back(step);
}

// Finds the usable buttons under root by the handler method they call, not by object name. A null
// or inactive root gives an empty list, so callers can pass a closed box without checking it.
std::vector<engine::Button*> Player::FindButtons(engine::Object* root, std::string_view method) {
  std::vector<engine::Button*> out;
  if (root == nullptr || !root->activeInHierarchy()) return out;
  for (engine::Button* b : root->GetComponentsInChildren<engine::Button>(false))
    if (b->interactable && b->enabled() && Calls(*b, method)) out.push_back(b);
  return out;
}

engine::Button* Player::FindButton(engine::Object* root, std::string_view method) {
  auto all = FindButtons(root, method);
  return all.empty() ? nullptr : all.front();
}

// A point of the button a finger can press: its centre, or another part of it that nothing
// covers (labels overlap on a busy street), on screen.
std::optional<engine::Vec2> Player::PressPoint(engine::Button* button) {
  if (button == nullptr || !button->object()->activeInHierarchy()) return std::nullopt;
  const engine::Rect r = engine::UiScreenRect(*button->object());
  // A label floating over the city is pressed only well inside the street view: at the rim,
  // beside the bars and the side buttons, the label moves with the camera from one frame to
  // the next and the finger lands on the button next to it (the settings, say).
  const bool floating = button->object()->Path().starts_with("Canvas/Labels/");
  // A label under the HUD fades out and lets touches through to the button above it.
  for (engine::Object* o = button->object(); floating && o != nullptr; o = o->parent())
    if (const auto* hide = o->GetComponent<engine::HideUnderControls>(); hide != nullptr && hide->hidden())
      return std::nullopt;
  const auto inside = [&](engine::Vec2 p) {
    return floating ? p.x > width() * 0.14f && p.x < width() * 0.86f && p.y > height() * 0.12f && p.y < height() * 0.88f
                    : OnScreen(p);
  };
  for (float fy : {0.5f, 0.25f, 0.75f, 0.1f, 0.9f})
    for (float fx : {0.5f, 0.25f, 0.75f, 0.1f, 0.9f}) {
      const engine::Vec2 p{r.x + r.width * fx, r.y + r.height * fy};
      if (inside(p) && engine::UiHitTest(world(), p) == button) return p;
    }
  return std::nullopt;
}

bool Player::Press(engine::Button* button) {
  const bool floating = button != nullptr && button->object()->Path().starts_with("Canvas/Labels/");
  if (floating)
    if (auto it = unreachableUntil_.find(button); it != unreachableUntil_.end() && it->second > now()) return false;
  const auto point = PressPoint(button);
  if (!point) return false;
  if (floating) {
    // The same label pressed again and again at once did not take the taps (they went to
    // the HUD under its rim): leave it alone for a while, as a player would.
    if (button == lastTapped_ && now() - lastTapTime_ < 0.5) {
      if (++sameTaps_ >= 8) {
        unreachableUntil_[button] = now() + 20;
        sameTaps_ = 0;
        ++result_.unreachablePresses;
        return false;
      }
    } else {
      sameTaps_ = 0;
    }
    lastTapped_ = button;
    lastTapTime_ = now();
  }
  const std::string path = button->object()->Path();
  const engine::Vec2 centre = engine::UiScreenRect(*button->object()).center();
  if (point->x == centre.x && point->y == centre.y && world().Find(path) == button->object())
    Do({{"click", path}});
  else
    Do({{"tap", {std::round(point->x), std::round(point->y)}}});
  return true;
}

void Player::Drag(engine::Vec2 from, engine::Vec2 to) {
  Do({{"drag", {{"from", {std::round(from.x), std::round(from.y)}}, {"to", {std::round(to.x), std::round(to.y)}}, {"seconds", 0.25}}}});
  Wait(0.8);  // the camera glides on after the finger lifts; labels settle with it
}

bool Player::PressInWorld(engine::Button* button) {
  if (button == nullptr) return false;
  if (auto it = unreachableUntil_.find(button); it != unreachableUntil_.end() && it->second > now()) return false;
  engine::Vec2 last{-1e9f, -1e9f};
  bool zoomedIn = false;
  for (int attempt = 0; attempt < 12; ++attempt) {
    // A label that pokes in from the edge is brought in before it is pressed, as a finger
    // would: a tap on its last few pixels at the rim of the screen is easily lost.
    const engine::Vec2 centre = engine::UiScreenRect(*button->object()).center();
    if (centre.x > width() * 0.14f && centre.x < width() * 0.86f && centre.y > height() * 0.12f &&
        centre.y < height() * 0.88f && Press(button))
      return true;
    if (!button->object()->activeInHierarchy()) return false;
    const engine::Vec2 seen = engine::UiScreenRect(*button->object()).center();
    if (std::abs(seen.x - last.x) < 2 && std::abs(seen.y - last.y) < 2) break;  // the camera is at its limit
    last = seen;
    // Drag the ground (from a spot with no button on it) so that the label comes to the
    // middle, or, coming up from below, above it: the quest panel and the bottom bar cover
    // the lower part of the street view.
    const engine::Vec2 middle{width() * 0.5f, height() * (seen.y < height() * 0.5f ? 0.6f : 0.5f)};
    engine::Vec2 move = middle - seen;
    const float limit = std::min(width(), height()) * 0.6f;
    const float length = std::sqrt(move.x * move.x + move.y * move.y);
    if (length < 2) {
      // In the middle and still under another label: zoom in to pull them apart, once.
      if (zoomedIn) break;
      zoomedIn = true;
      Do({{"pinch", {{"center", {std::round(width() * 0.5f), std::round(height() * 0.5f)}}, {"from", 200}, {"to", 500}, {"seconds", 0.4}}}});
      Wait(0.8);
      continue;
    }
    if (length > limit) move = move * (limit / length);
    std::optional<engine::Vec2> start;
    for (float scale : {1.0f, 0.5f, 0.25f}) {
      if (start) break;
      if (scale < 1) move = move * 0.5f;
    for (float fy : {0.5f, 0.4f, 0.6f, 0.3f, 0.7f, 0.45f, 0.55f, 0.35f, 0.65f, 0.25f, 0.75f})
      for (float fx : {0.5f, 0.35f, 0.65f, 0.25f, 0.75f, 0.45f, 0.55f, 0.3f, 0.7f, 0.2f, 0.8f}) {
        const engine::Vec2 from{width() * fx, height() * fy}, to = from + move;
        const bool inside = to.x > width() * 0.15f && to.x < width() * 0.95f && to.y > height() * 0.15f && to.y < height() * 0.85f;
        if (!start && inside && !engine::UiRaycast(world(), from)) start = from;
      }
    }
    if (!start) break;
    Drag(*start, *start + move);
  }
  if (Press(button)) return true;
  // Out of the camera's reach or under the HUD: try again later, not on every tick.
  unreachableUntil_[button] = now() + 20;
  ++result_.unreachablePresses;
  return false;
}

// Moves the row towards the middle of the list, by at most 0.4 of the list's height per drag. With
// a view 500 high, a row 350 away needs a drag of 200 and then one of 150. Without a list there is
// just the one direct attempt.
bool Player::PressInList(engine::Button* button, engine::Object* list) {
  if (button == nullptr) return false;
  for (int attempt = 0; attempt < 8; ++attempt) {
    if (Press(button)) return true;
    if (list == nullptr) return false;
    const engine::Rect view = engine::UiScreenRect(*list);
    const engine::Vec2 middle = view.center();
    const engine::Vec2 at = engine::UiScreenRect(*button->object()).center();
    float dy = std::clamp(middle.y - at.y, -view.height * 0.4f, view.height * 0.4f);
    // The row is already level with the middle and still cannot be pressed, so more dragging would
    // not help.
    if (std::abs(dy) < 2) return false;
    Drag(middle, {middle.x, middle.y + dy});
    Wait(0.5);  // let a fling settle
  }
  return Press(button);
}

// Keeps the city's own order, which Invest depends on when it looks for the next building to open.
// Empty slots are left out, and without a current city the result is empty.
std::vector<BuildingManager*> Player::buildings() {
  std::vector<BuildingManager*> out;
  if (game::City* c = city())
    for (BuildingManager* b : c->levelBuildings)
      if (b != nullptr) out.push_back(b);
  return out;
}

// Adds up isDone over the quests of all cities in the level list, not just the current one, so the
// number carries on when the city changes.
int Player::QuestsClaimed() {
  int claimed = 0;
  for (engine::Object* o : gm()->listLevelMap)
    if (auto* c = o ? o->GetComponent<game::City>() : nullptr)
      for (const auto& q : c->listQuest) claimed += q.isDone;
  return claimed;
}

// The first three unclaimed quests. The pointers lead into the city's own list, so use them at
// once and do not keep them across a step that runs the game.
std::vector<const game::QuestInfor*> Player::OpenQuests() {
  std::vector<const game::QuestInfor*> out;
  if (game::City* c = city())
    for (const auto& q : c->listQuest)
      if (!q.isDone && out.size() < 3) out.push_back(&q);
  return out;
}

// An id of -2 matches any target, and a quest whose idSpecial is -1 accepts any id. With id 4,
// quests for 4 or -1 match and one for 7 does not. A quest that has reached its target but is not
// yet claimed no longer counts, so no more effort goes into it.
bool Player::QuestOpen(game::TypeQuest type, int id) {
  for (const game::QuestInfor* q : OpenQuests())
    if (q->typeQuest == type && q->currentValue < q->targetValue && (id == -2 || q->idSpecial == id || q->idSpecial == -1))
      return true;
  return false;
}

// ---- the full-screen ad -------------------------------------------------------------------

bool Player::HandleOverlay() {
  const engine::AdOverlay& overlay = session_.ads().overlay();
  if (!overlay.showing) {
    watching_ = false;
    return false;
  }
  lastUseful_ = now();  // the time an ad takes is not time with nothing to do
  const bool done = overlay.format == engine::AdFormat::RewardedVideo ? overlay.rewardEarned : overlay.canClose;
  if (!done) {
    Wait(std::clamp(static_cast<double>(overlay.secondsLeft), 0.05, 1.0));
    return true;
  }
  if (overlay.format == engine::AdFormat::RewardedVideo && watching_) {
    ++result_.adsWatched;
    watching_ = false;
    Useful();
  }
  engine::Screen screen;
  screen.width = session_.options().screenWidth;
  screen.height = session_.options().screenHeight;
  const engine::Vec2 close = engine::LocalAdNetwork::CloseButtonRect(screen).center();
  Do({{"tap", {std::round(close.x), std::round(close.y)}}});
  return true;
}

// ---- the tutorial: do what its hand points at ---------------------------------------------

bool Player::HandleTutorial() {
  GameManager* g = gm();
  if (g->tutorialStep <= 0) return false;
  engine::Object* box = g->TutorialBox(g->tutorialStep);
  // Between steps (a box opens after a delay), or a step whose guide is hidden: play on.
  if (!Shown(box)) return false;
  // A box with its own button (next, or tap anywhere) is answered on the box.
  for (engine::Button* b : box->GetComponentsInChildren<engine::Button>(false))
    if (Press(b)) return true;
  // Otherwise the hand points at what to press: the button under its fingertip.
  engine::Object* hand = nullptr;  // the pointing hand, wherever the box's layout put it
  for (engine::RectTransform* rect : box->GetComponentsInChildren<engine::RectTransform>(false))
    if (rect->object()->name() == "Hand") hand = rect->object();
  if (Shown(hand)) {
    const engine::Rect r = engine::UiScreenRect(*hand);
    const engine::Vec3 up = hand->up();  // the finger points along the picture's up
    const float length = std::max(1e-3f, std::sqrt(up.x * up.x + up.y * up.y));
    const engine::Vec2 dir{up.x / length, up.y / length};
    for (float reach : {0.0f, 40.0f, 70.0f, 100.0f, 130.0f}) {
      const engine::Vec2 tip = r.center() + dir * (r.height * 0.5f + reach);
      engine::Button* target = engine::UiHitTest(world(), tip);
      // A button under the hand itself is covered by it, not pointed at.
      if (target != nullptr && !target->object()->Path().starts_with(box->Path()) &&
          !engine::UiScreenRect(*target->object()).Contains(r.center())) {
        if (Press(target)) return true;
      }
    }
  }
  // No hand to follow (or nothing under it yet): play on; the game's own steps advance.
  return false;
}

// ---- panels left open and the ones that come by themselves ---------------------------------

bool Player::HandlePanels() {
  GameManager* g = gm();
  if (Shown(g->panelLockAll)) {
    Wait(0.25);
    return true;
  }
  if (Shown(g->boxComeBack)) return PressByName(g->boxComeBack, "ButCloseBoxComeBack");
  if (auto* shop = g->boxShopLootBox ? g->boxShopLootBox->GetComponent<game::BoxShopLootBox>() : nullptr;
      shop && Shown(shop->boxReward))
    return PressByName(shop->boxReward, "ButConfirmCard");
  if (Shown(g->boxSpinWheel)) {
    auto* wheel = g->boxSpinWheel->GetComponent<game::BoxSpinWheel>();
    if (wheel != nullptr && (wheel->spinning || !wheel->allowTap || wheel->mesReward)) {
      Wait(0.5);
      return true;
    }
    if (g->totalWheel > 0 && PressByName(g->boxSpinWheel, "ButtonUp")) {
      Useful();  // a spin is play, not idling
      return true;
    }
    return PressByName(g->boxSpinWheel, "ButCloseBox");
  }
  if (Shown(g->boxNextLevel) || Shown(g->signNewMap)) {
    if (PressByName(world().Find("Canvas"), "ButChangeLevelMap")) return true;
  }
  // The settings and its save panels, opened by a stray tap, are closed without touching
  // anything on them.
  if (engine::Object* care = world().Find("Canvas/SaveCare"))
    for (int i = care->ChildCount() - 1; i >= 0; --i)
      if (Shown(care->Child(i)))
        for (const char* close : {"ButCloseConfirm", "ButCloseRestore", "ButCloseBox"})
          if (PressByName(care->Child(i), close)) return true;
  // Anything else left open is closed (top of the stack first).
  for (engine::Object* p : {g->boxConfirmManager, g->boxConfirmWatchAd, g->boxConfirmFire, g->boxManagerUpgrade,
                            g->boxManagerList, g->boxFiremanUpgrade, g->boxBuildingUpgrade, g->boxShopLootBox,
                            g->boxGlobalMap})
    if (Shown(p) && PressByName(p, "ButCloseBox")) return true;
  return false;
}

// The quest rows cover the lower street: a player folds them while nothing waits to be
// claimed and opens them again when a quest is done (or a "go" button is wanted).
bool Player::FoldQuests(bool open) {
  engine::Object* rows = gm()->containQuest;
  if (rows == nullptr || gm()->tutorialStep > 0 || rows->activeSelf() == open) return false;
  engine::Object* panel = rows->parent();
  return Press(FindButton(panel, "ButShowHideQuests"));
}

bool Player::ClaimQuests() {
  bool claimable = false;
  for (const game::QuestInfor* q : OpenQuests()) claimable = claimable || q->currentValue >= q->targetValue;
  if (FoldQuests(claimable)) return true;
  for (engine::Button* b : FindButtons(gm()->containQuest, "ClaimQuest")) {
    const auto* row = b->object()->GetComponentInParent<game::QuestShow>();
    const int quest = row ? row->indexQuest : -1;
    const std::string name = row != nullptr && quest >= 0 && city() && quest < static_cast<int>(city()->listQuest.size())
                                 ? city()->listQuest[quest].nameQuest
                                 : std::string();
    if (!Press(b)) continue;
    if (log_ && options_.logClaims)
      *log_ << "claimed \"" << name << "\" at " << std::lround(now() / 6) / 10.0 << " min" << std::endl;
    // A written script checks every claim: the quest's place in the dump's list of all quests.
    if (options_.recordSteps && quest >= 0) {
      int index = quest;
      for (int c = 0; c < gm()->indexLevelMap; ++c)
        if (auto* other = gm()->listLevelMap[c] ? gm()->listLevelMap[c]->GetComponent<game::City>() : nullptr)
          index += static_cast<int>(other->listQuest.size());
      Do({{"expect", {{"path", "quests." + std::to_string(index) + ".isDone"}, {"equals", 1}}}});
    }
    return true;
  }
  return false;
}

bool Player::CollectCash() {
  std::vector<BuildingManager*> ready;
  for (BuildingManager* b : buildings())
    if (b->myTitle != nullptr && Shown(b->myTitle->butEarn)) ready.push_back(b);
  // Those on screen first, then the richest.
  std::stable_sort(ready.begin(), ready.end(), [&](BuildingManager* a, BuildingManager* b) {
    return MoneyAmount(a->GetBuildingIncome()) > MoneyAmount(b->GetBuildingIncome());
  });
  bool acted = false;
  for (BuildingManager* b : ready) {
    auto* button = b->myTitle->butEarn->GetComponent<engine::Button>();
    if (Press(button)) acted = true;
  }
  if (acted) return true;
  for (BuildingManager* b : ready)
    if (PressInWorld(b->myTitle->butEarn->GetComponent<engine::Button>())) return true;
  return false;
}

bool Player::FightFires() {
  GameManager* g = gm();
  // Counts the firemen still missing over all burning buildings. One that needs 5 and has 2
  // registered adds 3; one with enough adds 0, not a negative number that would hide another's
  // need.
  int need = 0;
  for (BuildingManager* b : buildings())
    if (b->buildState == BuildingState::burnt) need += std::max(0, b->numberFireman - b->numberFiremanRegister);
  if (need == 0) return false;
  // The ad is tried only when three or more firemen are missing. If the offer fails, the ordinary
  // call below still gets its chance.
  if (options_.ads == AdStrategy::All && need >= 3 && !g->isGoldTruck && Offer(FindButton(world().Find("Canvas"), "ButGoldTruck")))
    return true;
  if (!g->canCallFirecar) return false;
  // The price of a call matters only without the gold truck.
  if (!g->isGoldTruck && !Affordable(g->moneyCallFirecar)) return false;
  engine::Button* call = g->butFireCar;
  return Press(call);
}

// ---- spending ------------------------------------------------------------------------------

bool Player::UpgradeBuilding(BuildingManager* building, int times) {
  GameManager* g = gm();
  // Checked before the camera moves, so no time goes into opening a panel for an upgrade that
  // cannot be paid.
  if (!Affordable(building->GetMoneyUpgrade(building->levelBuilding))) return false;
  if (!PressInWorld(building->myTitle && building->myTitle->earnState ? building->myTitle->earnState->GetComponent<engine::Button>() : nullptr))
    return false;
  // The price is read again on each round because it depends on the level just reached. The loop
  // ends after the given number of upgrades, when money runs short or when the button cannot be
  // pressed.
  for (int i = 0; i < times && Affordable(building->GetMoneyUpgrade(building->levelBuilding)); ++i)
    if (!PressByName(g->boxBuildingUpgrade, "ButUpgrade")) break;
  PressByName(g->boxBuildingUpgrade, "ButCloseBox");
  return true;
}

bool Player::UpgradeManagerOf(BuildingManager* building) {
  GameManager* g = gm();
  const game::ManagerCharacter* m = building->Manager();
  if (m == nullptr || !Affordable(game::StaffRoster::Of(*g).GetManagerMoneyUpgrade(m->level, m->idManager))) return false;
  if (!PressInWorld(building->myTitle->earnState->GetComponent<engine::Button>())) return false;
  if (PressByName(g->boxBuildingUpgrade, "ButUpdateManager")) {
    PressByName(g->boxManagerUpgrade, "ButUpgrade");
    PressByName(g->boxManagerUpgrade, "ButCloseBox");
  }
  PressByName(g->boxBuildingUpgrade, "ButCloseBox");
  return true;
}

bool Player::UpgradeCrew() {
  GameManager* g = gm();
  if (!Affordable(game::StaffRoster::Of(*g).GetFiremanMoneyUpgrade())) return false;
  if (!PressByName(world().Find("Canvas"), "ButFiremanUpgrade")) return false;
  PressByName(g->boxFiremanUpgrade, "ButUpgrade");
  PressByName(g->boxFiremanUpgrade, "ButCloseBox");
  return true;
}

// The manager's worth on a building: what it adds per second, cycles shortened included.
double ManagerWorth(const GameManager& g, const BuildingManager& b, const game::ManagerCharacter& m) {
  const double own = MoneyAmount(b.GetMoneyIncome(b.levelBuilding));
  const double add = MoneyAmount(g.GetManagerMoneyIncome(m.level, m.idManager));
  const double a = std::max(1.0, static_cast<double>(b.timeCooldown) - (b.levelBuilding - 1) / 5.0);
  const double cycle = std::max(1.0, a - 3.0 * m.star);
  return (own + add) / cycle - own / a;
}

bool Player::PlaceManager(bool transferAllowed) {
  GameManager* g = gm();
  std::vector<BuildingManager*> earning;
  for (BuildingManager* b : buildings())
    if (b->buildState == BuildingState::light) earning.push_back(b);
  if (earning.empty()) return false;
  // The best pairing of a free manager (or, for a quest, any manager) with a building.
  const game::ManagerCharacter* best = nullptr;
  BuildingManager* where = nullptr;
  double gain = 0;
  for (const game::ManagerCharacter& m : g->listManager) {
    if (!m.unlocked) continue;
    BuildingManager* running = nullptr;
    for (engine::Object* o : g->listLevelMap)
      if (auto* c = o ? o->GetComponent<game::City>() : nullptr)
        for (BuildingManager* b : c->levelBuildings)
          if (b && b->idManager == m.idManager) running = b;
    if (running != nullptr && !transferAllowed) continue;
    for (BuildingManager* b : earning) {
      // The building's manager list offers only managers with its kind of business.
      if (b == running || std::find(m.listIdSkill.begin(), m.listIdSkill.end(), b->skillManagement) == m.listIdSkill.end())
        continue;
      double worth = ManagerWorth(*g, *b, m);
      if (const game::ManagerCharacter* now = b->Manager()) worth -= ManagerWorth(*g, *b, *now);
      if (running != nullptr && running->buildState == BuildingState::light) worth -= ManagerWorth(*g, *running, m);
      if (worth > gain * 1.05 || (transferAllowed && best == nullptr)) {
        gain = worth;
        best = &m;
        where = b;
      }
    }
  }
  if (best == nullptr || (!transferAllowed && gain <= 0)) return false;
  const int id = best->idManager;
  if (!PressInWorld(where->myTitle->earnState->GetComponent<engine::Button>())) return false;
  // What the building earns a second before and after: a manager's worth, for the report.
  const auto rate = [](const BuildingManager& b) {
    return MoneyAmount(b.GetBuildingIncome()) / std::max(1.0f, b.GetTimeCooldow(b.levelBuilding));
  };
  const bool firstManager = where->Manager() == nullptr;
  const double before = rate(*where);
  bool placed = false;
  if (PressByName(g->boxBuildingUpgrade, "ButAddManager") || PressByName(g->boxBuildingUpgrade, "ButUpdateManager")) {
    if (Shown(g->boxManagerUpgrade)) PressByName(g->boxManagerUpgrade, "ButCloseBox");
    for (engine::Button* b : FindButtons(g->boxManagerList, "ButItemClick")) {
      auto* item = b->GetComponent<game::ItemManager>();
      if (item == nullptr || item->indexManager != id) continue;
      engine::Object* list = b->object()->parent() ? b->object()->parent()->parent() : nullptr;
      placed = PressInList(b, list);
      break;
    }
    if (Shown(g->boxConfirmManager)) PressByName(g->boxConfirmManager, "ButConfirm");
    if (Shown(g->boxManagerList)) PressByName(g->boxManagerList, "ButCloseBox");
  }
  PressByName(g->boxBuildingUpgrade, "ButCloseBox");
  if (placed && firstManager && before > 0 && where->idManager == id) {
    double& lowest = result_.cities[g->indexLevelMap].lowestManagerGain;
    const double gainNow = rate(*where) / before;
    if (lowest < 0 || gainNow < lowest) lowest = gainNow;
  }
  return placed;
}

bool Player::OpenBoxesForQuests() {
  GameManager* g = gm();
  const bool gold = QuestOpen(game::TypeQuest::CollectGold), diamond = QuestOpen(game::TypeQuest::CollectDiamond);
  if (!gold && !diamond) return false;
  auto* shop = g->boxShopLootBox ? g->boxShopLootBox->GetComponent<game::BoxShopLootBox>() : nullptr;
  if (shop == nullptr) return false;
  const bool blue = MoneyAmount(g->totalGold) >= shop->costBlueBox;
  const bool goldBox = MoneyAmount(g->totalDiamond) >= shop->costGoldBox;
  if (!blue && !goldBox) return false;
  return OpenBox(goldBox);
}

bool Player::BoxQuestWaits() {
  GameManager* g = gm();
  if (!QuestOpen(game::TypeQuest::CollectGold) && !QuestOpen(game::TypeQuest::CollectDiamond)) return false;
  auto* shop = g->boxShopLootBox ? g->boxShopLootBox->GetComponent<game::BoxShopLootBox>() : nullptr;
  if (shop == nullptr || g->totalWheel > 0) return false;
  return MoneyAmount(g->totalGold) < shop->costBlueBox && MoneyAmount(g->totalDiamond) < shop->costGoldBox;
}

bool Player::OpenBox(bool goldBox) {
  GameManager* g = gm();
  auto* shop = g->boxShopLootBox ? g->boxShopLootBox->GetComponent<game::BoxShopLootBox>() : nullptr;
  if (shop == nullptr) return false;
  if (!PressByName(world().Find("Canvas"), "ButShopLootBox")) return false;
  PressByName(g->boxShopLootBox, goldBox ? "ButGoldBox" : "ButBlueBox");
  Wait(0.5);
  PressByName(shop->boxReward, "ButConfirmCard");
  PressByName(g->boxShopLootBox, "ButCloseBox");
  return true;
}

bool Player::OpenBoxesWhenAffordable() {
  GameManager* g = gm();
  auto* shop = g->boxShopLootBox ? g->boxShopLootBox->GetComponent<game::BoxShopLootBox>() : nullptr;
  if (shop == nullptr) return false;
  if (MoneyAmount(g->totalDiamond) >= shop->costGoldBox) return OpenBox(true);
  if (MoneyAmount(g->totalGold) >= shop->costBlueBox) return OpenBox(false);
  return false;
}

bool Player::SpinWheel() {
  GameManager* g = gm();
  if (g->totalWheel <= 0) return false;
  return PressByName(world().Find("Canvas"), "ButSpinWheel");
}

// Opens a watch-ad offer and confirms it once its video is loaded.
bool Player::Offer(engine::Button* opener, bool inWorld) {
  GameManager* g = gm();
  if (opener == nullptr) return false;
  auto* controller = game::AdController::Of(&world());
  if (controller == nullptr || !controller->HaveRewardVideo()) return false;
  if (!(inWorld ? PressInWorld(opener) : Press(opener))) return false;
  if (!Shown(g->boxConfirmWatchAd)) return true;
  if (PressByName(g->boxConfirmWatchAd, "ButConfirm")) watching_ = session_.ads().overlay().showing;
  if (Shown(g->boxConfirmWatchAd)) PressByName(g->boxConfirmWatchAd, "ButCloseBox");
  return true;
}

bool Player::WatchAds() {
  GameManager* g = gm();
  if (options_.ads == AdStrategy::None) return false;
  engine::Object* canvas = world().Find("Canvas");
  if (!g->isXIncome && Offer(FindButton(canvas, "ButXIncome"))) return true;
  game::TitleBankTruck* truck = city() ? city()->myTitleBankTruck : nullptr;
  const bool truckDue = options_.ads == AdStrategy::All || now() - lastSomeAd_ >= 300;
  if (truckDue && truck != nullptr && Shown(truck->butEarn) && MoneyAmount(truck->moneyReward) > 0) {
    if (Offer(FindButton(truck->object(), "ButWatchAdToGetMoney"), true)) {
      lastSomeAd_ = now();
      return true;
    }
  }
  if (options_.ads != AdStrategy::All) return false;
  if (g->totalWheel == 0 && Offer(FindButton(canvas, "ButSpinWheel"))) return true;
  if (QuestOpen(game::TypeQuest::CollectGold) || QuestOpen(game::TypeQuest::CollectDiamond) ||
      QuestOpen(game::TypeQuest::UpgradeManager)) {
    if (PressByName(canvas, "ButShopLootBox")) {
      Offer(FindButton(g->boxShopLootBox, "ButFreeBox"));
      return true;
    }
  }
  return false;
}

double Player::IncomePerSecond() {
  double perSecond = 0;
  for (BuildingManager* b : buildings())
    if (b->buildState == BuildingState::light)
      if (const game::RunTimeProfit* record = b->Record())
        perSecond += MoneyAmount(record->profit) / std::max(1.0, static_cast<double>(record->totalTime));
  return perSecond;
}

bool Player::HelpsSaveFor(double fireCost, double cost, double gain) {
  const double wallet = money(), income = IncomePerSecond();
  if (cost > wallet || gain <= 0) return false;
  if (income <= 0) return true;  // nothing comes in: only buying brings the fire at all
  return (fireCost - wallet + cost) / (income + gain) <= (fireCost - wallet) / income;
}

// The best use of money now: the next fire or an upgrade, by the seconds it takes to pay back.
bool Player::Invest() {
  GameManager* g = gm();
  const double call = MoneyAmount(g->moneyCallFirecar);
  bool burning = false;
  for (BuildingManager* b : buildings()) burning |= b->buildState == BuildingState::burnt;

  struct Option {
    double cost = 0;
    double gain = 0;  // money per second it adds
    std::function<bool()> buy;
    bool quest = false;   // an open quest asks for it
    bool isFire = false;
  };
  std::vector<Option> options;
  int fire = -1;  // the next building's fire among the options
  for (BuildingManager* b : buildings()) {
    const double a = std::max(1.0, static_cast<double>(b->timeCooldown));
    if (b->buildState == BuildingState::clean && !burning) {
      const double cost = MoneyAmount(b->moneyBurnt) + b->numberFireman * call;
      fire = static_cast<int>(options.size());
      options.push_back({cost, MoneyAmount(b->profitBuilding) / a * 1.5, [this, b] {
                           auto* fire = b->myTitle ? b->myTitle->butFire->GetComponent<engine::Button>() : nullptr;
                           if (PressInWorld(fire)) return true;
                           // Out of reach by dragging: a quest's "go" button takes the camera there.
                           FoldQuests(true);
                           for (engine::Button* go : FindButtons(gm()->containQuest, "MoveToTarget"))
                             if (Press(go)) {
                               Wait(1.5);
                               unreachableUntil_.erase(fire);
                               return Press(fire);
                             }
                           return false;
                         }, QuestOpen(game::TypeQuest::BurningBuilding, b->idBuilding), true});
      break;  // buildings open in their order
    }
    if (b->buildState != BuildingState::light) continue;
    const game::RunTimeProfit* record = b->Record();
    const double cycle = record ? std::max(1.0, static_cast<double>(record->totalTime)) : a;
    const double income = MoneyAmount(b->GetBuildingIncome());
    const double upgrade = MoneyAmount(b->GetMoneyUpgrade(b->levelBuilding));
    const double nextCycle = std::max(1.0, cycle - 0.2);
    const bool questWants = QuestOpen(game::TypeQuest::UpgradeBuilding, b->idBuilding);
    options.push_back({upgrade, ((income + MoneyAmount(b->profitBuilding)) / nextCycle - income / cycle) * (questWants ? 20 : 1),
                       [this, b] { return UpgradeBuilding(b, levelsAtOnce_); }, questWants});
    if (const game::ManagerCharacter* m = b->Manager()) {
      const double price = MoneyAmount(game::StaffRoster::Of(*g).GetManagerMoneyUpgrade(m->level, m->idManager));
      double gain = MoneyAmount(g->GetManagerMoneyIncome(1, m->idManager)) / cycle;
      if (m->level < b->levelManagerCanAuto) gain += income / cycle;  // it will collect by itself
      const bool managerQuest = QuestOpen(game::TypeQuest::UpgradeManager, m->idManager);
      if (managerQuest) gain *= 20;
      options.push_back({price, gain, [this, b] { return UpgradeManagerOf(b); }, managerQuest});
    }
  }
  // The quest follower burns the next building as soon as it can pay for it, and while it
  // saves for it buys only what brings that fire sooner (or what a quest asks for).
  bool saving = false;
  levelsAtOnce_ = 5;
  if (options_.player == PlayerKind::Quests && fire >= 0) {
    const Option wanted = options[fire];
    if (wanted.cost <= money() && wanted.buy()) return true;
    saving = true;
    levelsAtOnce_ = 1;  // each level is weighed against the fire on its own
    std::vector<Option> helping;
    for (Option& o : options)
      if (!o.isFire && (o.quest || HelpsSaveFor(wanted.cost, o.cost, o.gain))) helping.push_back(std::move(o));
    options = std::move(helping);
  }
  // Soonest payback first; the player saves for the best one, but when it cannot be reached
  // on screen the next affordable one is taken.
  std::erase_if(options, [](const Option& o) { return o.gain <= 0; });
  std::stable_sort(options.begin(), options.end(),
                   [](const Option& a, const Option& b) { return a.cost / a.gain < b.cost / b.gain; });
  for (size_t i = 0; i < options.size(); ++i) {
    if (options[i].cost > money()) {
      if (i == 0) break;  // saving up for the best
      continue;
    }
    if (options[i].buy()) return true;
  }
  // Cheap extras while saving: the fire crew, whose level shortens every fire. A level now
  // and then, so that the crew's ever cheaper levels (against a growing wallet) never eat
  // the savings for the next building.
  const double crew = MoneyAmount(game::StaffRoster::Of(*g).GetFiremanMoneyUpgrade());
  if (saving) return false;  // the crew's level brings no fire sooner
  if (crew <= money() * 0.01 && now() >= nextCrew_ && UpgradeCrew()) {
    nextCrew_ = now() + 30;
    return true;
  }
  return false;
}

bool Player::Act() {
  if (HandleOverlay()) return true;
  const auto useful = [this] {
    Useful();
    return true;
  };
  if (HandleTutorial()) return useful();
  if (HandlePanels()) return true;
  if (ClaimQuests()) return useful();
  // Collecting goes with everything else: with short cycles some cash is always ready, and
  // a player who only ever collected would never buy anything.
  const bool collected = CollectCash();
  if (FightFires()) return useful();
  if (PlaceManager(false)) return useful();
  if (QuestOpen(game::TypeQuest::UseManager) && PlaceManager(true)) return useful();
  if (SpinWheel()) return useful();
  // The box opener opens what it can pay for and plays on in the same moment: boxes whose
  // rewards pay for more boxes must not stop the rest of the game.
  const bool opened = options_.player == PlayerKind::Boxes && OpenBoxesWhenAffordable();
  if (opened) Useful();
  if (options_.player != PlayerKind::Boxes && OpenBoxesForQuests()) return useful();
  // A box quest that no box in hand can serve waits on the free box or a spin for an ad:
  // those come before spending, or a wallet that always has something to buy never gets there.
  if (options_.ads == AdStrategy::All && BoxQuestWaits() && WatchAds()) return useful();
  if (Invest()) return useful();
  // Ads while saving up: nothing better to do with the time.
  if (WatchAds()) return useful();
  return collected || opened;
}

void Player::Useful() {
  const int index = gm()->indexLevelMap;
  if (index < 0 || index >= static_cast<int>(result_.cities.size())) return;
  BalanceCity& c = result_.cities[index];
  if (c.endSeconds >= 0) return;
  CloseIdle(c, now());
  lastUseful_ = now();
}

void Player::CloseIdle(BalanceCity& city, double until) {
  const double pause = until - std::max(lastUseful_, city.startSeconds);
  city.longestIdleSeconds = std::max(city.longestIdleSeconds, pause);
  if (log_ && options_.logClaims && pause > 60)
    *log_ << "nothing useful to do for " << std::lround(pause) << " s, until " << std::lround(until / 6) / 10.0 << " min"
          << Situation() << std::endl;
  if (pause > kIdleGraceSeconds) city.idleSeconds += pause;
}

// ---- progress -------------------------------------------------------------------------------

void Player::Sample() {
  BalanceSample s;
  s.seconds = now();
  s.money = gm()->totalMoney;
  s.incomePerMinute = gm()->moneyIncomePerMin;
  s.city = gm()->indexLevelMap;
  s.questsClaimed = QuestsClaimed();
  s.adsWatched = result_.adsWatched;
  result_.samples.push_back(std::move(s));
  if (options_.progress) options_.progress(now(), gm()->indexLevelMap, static_cast<int>(result_.cities.size()));
}

void Player::Track() {
  GameManager* g = gm();
  const int index = g->indexLevelMap;
  if (index != shownCity_ && index >= 0 && index < static_cast<int>(result_.cities.size())) {
    BalanceCity& c = result_.cities[index];
    const bool begins = c.endSeconds < 0 && (shownCity_ < 0 || index > shownCity_);
    if (begins) {
      c.startSeconds = now();
      lastUseful_ = now();
    }
    if (begins && shownCity_ >= 0) WriteState(index);
    shownCity_ = index;
  }
  if (game::City* c = city()) {
    BalanceCity& entry = result_.cities[index];
    const bool done = !c->listQuest.empty() &&
                      std::all_of(c->listQuest.begin(), c->listQuest.end(), [](const auto& q) { return q.isDone != 0; });
    if (done && entry.endSeconds < 0) {
      CloseIdle(entry, now());
      entry.endSeconds = now();
      Sample();
      if (log_)
        *log_ << "city " << index << " (" << entry.name << ") finished after " << std::lround(entry.minutes() * 10) / 10.0
              << " min, at " << std::lround(now() / 6) / 10.0 << " min of play" << std::endl;
    }
  }
  if (now() >= nextSample_) {
    Sample();
    nextSample_ = now() + options_.sampleSeconds;
  }
}

void Player::WriteState(int city) {
  if (options_.statesOut.empty()) return;
  BalanceState state;
  state.city = city;
  state.seconds = now();
  state.code = engine::EncodeSaveCode(session_.store().List());
  const std::filesystem::path file = std::filesystem::path(options_.statesOut) / ("city" + std::to_string(city) + ".json");
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << BalanceStateJson(state).dump(1) << "\n";
  if (!out) throw std::runtime_error("cannot write " + file.string());
  if (log_) *log_ << "the save as city " << city << " begins: " << file.string() << std::endl;
}

void Player::MoveOn(int next) {
  if (next >= static_cast<int>(result_.cities.size())) return;
  // Gives the change of city up to 120 seconds of play, then leaves quietly. The run already
  // counts as finished by then.
  const double until = now() + 120;
  while (session_.running() && now() < until) {
    // Arrival needs more than the new index: the ad has to be gone and the lock panel down, so
    // that the recorded check falls at a settled moment.
    if (gm()->indexLevelMap == next && !session_.ads().overlay().showing && !Shown(gm()->panelLockAll)) {
      Track();
      if (options_.recordSteps) Do({{"expect", {{"path", "indexLevelMap"}, {"equals", next}}}});
      return;
    }
    if (!HandleOverlay() && !HandlePanels()) Wait(0.25);
  }
}

std::string Player::Situation() {
  std::ostringstream out;
  out << "; in city " << gm()->indexLevelMap << " with $" << gm()->totalMoney << ", " << gm()->totalGold << " gold, "
      << gm()->totalDiamond << " diamonds, " << gm()->totalWheel << " spins; open quests:";
  for (const game::QuestInfor* q : OpenQuests())
    out << " \"" << q->nameQuest << "\" " << q->currentValue << "/" << q->targetValue << ";";
  if (engine::Object* panels = world().Find("Canvas/Panels"))
    for (int i = 0; i < panels->ChildCount(); ++i)
      if (Shown(panels->Child(i))) out << " panel " << panels->Child(i)->name() << " open;";
  out << " camera " << (gm()->isPressCameraMove ? "held" : "free") << ";";
  if (gm()->tutorialStep > 0) out << " tutorial at step " << gm()->tutorialStep << ";";
  if (gm()->myCamera != nullptr && gm()->myCamera->isFollow) out << " camera following;";
  if (gm()->myCamera != nullptr && gm()->myCamera->isMovePoint) out << " camera gliding;";
  if (engine::Object* cam = gm()->myCamera ? gm()->myCamera->object() : nullptr)
    out << " camera at " << cam->position().x << "," << cam->position().z << " zoom " << gm()->valueRun << ";";
  out << " buildings:";
  for (BuildingManager* b : buildings()) out << " " << b->idBuilding << "=" << game::BuildingStateName(b->buildState);
  return out.str();
}

BalanceResult Player::Play() {
  GameManager* g = gm();
  if (g == nullptr) {
    result_.stopReason = "the content has no GameManager";
    return result_;
  }
  for (size_t i = 0; i < g->listLevelMap.size(); ++i) {
    BalanceCity c;
    c.index = static_cast<int>(i);
    auto* city = g->listLevelMap[i] ? g->listLevelMap[i]->GetComponent<game::City>() : nullptr;
    c.name = city ? city->nameMap : "";
    result_.cities.push_back(c);
  }
  if (result_.cities.empty()) {
    result_.stopReason = "the content has no city";
    return result_;
  }
  const int last = options_.lastCity >= 0 ? std::min<int>(options_.lastCity, result_.cities.size() - 1)
                                          : static_cast<int>(result_.cities.size()) - 1;
  Wait(0.1);
  // A run from a prepared save: the cities finished in it are not played again.
  for (size_t i = 0; i < result_.cities.size(); ++i) {
    auto* c = g->listLevelMap[i] ? g->listLevelMap[i]->GetComponent<game::City>() : nullptr;
    if (c != nullptr && static_cast<int>(i) != g->indexLevelMap && !c->listQuest.empty() &&
        std::all_of(c->listQuest.begin(), c->listQuest.end(), [](const auto& q) { return q.isDone != 0; })) {
      result_.cities[i].before = true;
      result_.cities[i].endSeconds = 0;
    }
  }
  while (session_.running()) {
    Track();
    bool allDone = true;
    for (int i = 0; i <= last; ++i) allDone &= result_.cities[i].endSeconds >= 0;
    if (allDone) {
      result_.finished = true;
      MoveOn(last + 1);
      break;
    }
    if (now() >= options_.maxMinutes * 60) {
      result_.stopReason = "out of time after " + std::to_string(static_cast<int>(options_.maxMinutes)) + " minutes" + Situation();
      break;
    }
    if (!Act()) Wait(0.25);
  }
  result_.totalSeconds = now();
  return result_;
}

}  // namespace

nlohmann::json BalanceStateJson(const BalanceState& state) {
  return {{"about", "The save as this city began, written by firetown balance --states-out; "
                    "firetown balance --from plays on from here."},
          {"city", state.city},
          {"seconds", state.seconds},
          {"code", state.code}};
}

BalanceState ParseBalanceState(const nlohmann::json& json) {
  if (!json.is_object() || !json.contains("city") || !json["city"].is_number_integer() || !json.contains("seconds") ||
      !json["seconds"].is_number() || !json.contains("code") || !json["code"].is_string())
    throw std::runtime_error("not a saved balance state: it needs \"city\", \"seconds\" and \"code\"");
  BalanceState state;
  state.city = json["city"].get<int>();
  state.seconds = json["seconds"].get<double>();
  state.code = json["code"].get<std::string>();
  if (state.city < 0 || state.seconds < 0) throw std::runtime_error("a saved balance state with a negative city or time");
  return state;
}

// The log may be null, in which case no progress lines are written. The result is returned either
// way, with a stop reason if the run ended early for lack of content or time.
BalanceResult PlayBalance(Session& session, const BalanceOptions& options, std::ostream* log) {
  Player player(session, options, log);
  return player.Play();
}

}  // namespace app
