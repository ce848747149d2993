#pragma once
// The game's own event channel, for facts that several parts react to: the part that states
// a fact does not know who listens (quests, the tutorial, onlookers, analytics, the call
// button). Synchronous: Emit runs every listener at once, in the order they subscribed,
// before it returns. A fact with one reader is a direct call instead.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/world.h"

namespace engine {
class Component;
class Object;
}

namespace game {

class BoxBuildingUpgrade;
class PeopleManager;

enum class Currency { Money, Gold, Diamond, Spins };

// The facts carry plain values, so a listener in any folder can read them.

// The wallet changed a balance (stored and shown already). The call button re-checks.
struct WalletChanged {
  Currency currency;
};

// A truck left for a building with `units` of firemen's work; crewComplete once the building
// has every unit it needs on the way. Quests count it; the tutorial's step 4 waits for it.
struct TruckDispatched {
  engine::Object* truck = nullptr;
  int idBuilding = 0;
  int units = 0;
  bool crewComplete = false;
};

// The last fireman took his place at a burning building: its fire countdown runs. The
// tutorial brings the camera back to the town centre.
struct CrewInPlace {
  int idBuilding = 0;
};

// A building's fire went out and it is light now. Its onlookers cheer, quests count it and
// the tutorial's step 5 waits for it.
struct FirePutOut {
  int idBuilding = 0;
  const std::vector<PeopleManager*>* onlookers = nullptr;  // the building's, in cheering order
};

// A city is on show (at start, after a move between cities or from the global map), with its
// quest count as the panel shows it ("claimed/total"). The ads show an interstitial and the
// analytics report the progress.
struct CityShown {
  int indexLevelMap = 0;
  std::string status;
};

// A building went up a level on its panel. Quests count it.
struct BuildingUpgraded {
  int idBuilding = 0;
  int level = 0;
};

// A manager (roster index idManager) now runs a building. Quests count it.
struct ManagerPlaced {
  int idBuilding = 0;
  int idManager = 0;
};

// The player pressed a control that a guide step may wait for; id names the building or the
// quest where the step cares which. Only the tutorial listens.
enum class PlayerAction {
  SetOnFire,         // a building label's fire button (id: the building)
  ClaimQuest,        // id: the quest index
  CollectMoney,      // a building label's earn button
  OpenBuilding,      // a building label's upgrade button
  AddManager,        // the building panel's add-manager button
  ChooseManager,     // a manager chosen for the building
  OpenManagerCard,   // the building panel's manager slot
  UpgradeManager,    // the manager card's upgrade button
  CloseManagerCard,
  UpgradeBuilding,   // the building panel's upgrade button
  CloseBuilding,     // the building panel closed
  OpenCrew,          // the fireman crew panel opened
  UpgradeCrew,       // the crew panel's upgrade button
  CloseCrew,
  GoToQuest,         // a quest row's go-to button
};
struct PlayerActed {
  PlayerAction action;
  int id = 0;
};

// Quest progress moved (moneyOnly: only the collect-money rows' figures) or a quest was
// claimed: the quest panel, in cities, shows it.
struct QuestsChanged {
  bool moneyOnly = false;
};

// A feature offers a reward for a watched ad: GameManager::typeReward holds the offer code
// already; the ads' shared offer panel opens and describes it (valueReward: the amount shown).
struct WatchAdOfferOpened {
  int code = 0;
  std::string valueReward;
};

// The fire confirmation panel's button: the dispatch sends the newest truck for that price
// when one can leave (it starts the city's spawn timer when it does).
struct TruckCallAsked {
  std::string price;
};

// What the call button shows may have changed (a building restored its registered firemen):
// the dispatch looks again.
struct CallButtonStale {};

// A fireman got back into his truck (engine component: the truck). The truck counts him.
struct FiremanBoarded {
  engine::Component* truck = nullptr;
};

// The building panel's ways into the staff's panels: the manager list, to place a manager on
// the panel's building, and the card of a manager.
struct ManagerListAsked {
  BoxBuildingUpgrade* opener = nullptr;
};
struct ManagerCardAsked {
  int indexManager = 0;
};

template <class Event>
class EventChannel {
 public:
  using Listener = std::function<void(const Event&)>;

  // One listener per key: subscribing a key again replaces its listener, so registration
  // code may run more than once.
  void Listen(std::string key, Listener listener) {
    auto made = std::make_shared<const Entry>(Entry{key, std::move(listener)});
    for (auto& entry : listeners_)
      if (entry->key == key) {
        entry = std::move(made);  // a round under way still calls the one it started with
        return;
      }
    listeners_.push_back(std::move(made));
  }
  void Unlisten(std::string_view key) {
    std::erase_if(listeners_, [&](const auto& entry) { return entry->key == key; });
  }
  void Emit(const Event& event) const {
    // A listener may subscribe or leave while the fact goes round: it takes effect next time.
    // The round goes over a snapshot of shared entries in a list kept between rounds, so a
    // fact allocates nothing (a round started inside another makes do with a fresh list).
    std::vector<std::shared_ptr<const Entry>> round = std::move(spare_);
    round.assign(listeners_.begin(), listeners_.end());
    for (const auto& entry : round) entry->listener(event);
    round.clear();
    spare_ = std::move(round);
  }

 private:
  struct Entry {
    std::string key;
    Listener listener;
  };
  std::vector<std::shared_ptr<const Entry>> listeners_;
  mutable std::vector<std::shared_ptr<const Entry>> spare_;
};

// The channel of each fact type, one per world: a fact stated in one world reaches only the
// listeners of that world.
template <class Event>
EventChannel<Event>& Channel(engine::World& world) {
  return world.Extension<EventChannel<Event>>();
}

template <class Event>
void Emit(engine::World& world, const Event& event) {
  Channel<Event>(world).Emit(event);
}

}  // namespace game
