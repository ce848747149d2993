#pragma once
// The game's own event channel, for facts that several parts react to: the part that states
// a fact does not know who listens (quests, the tutorial, onlookers, analytics, the call
// button). Synchronous: Emit runs every listener at once, in the order they subscribed,
// before it returns. A fact with one reader is a direct call instead.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Object;
}

namespace game {

enum class Currency { Money, Gold, Diamond, Spins };

// The facts carry plain values, so a listener in any folder can read them.

// The wallet changed a balance (stored and shown already). The call button re-checks.
struct WalletChanged {
  Currency currency;
};

// A truck left for a building with `units` of firemen's work; crewComplete once the building
// has every unit it needs on the way. The tutorial's step 4 waits for it.
struct TruckDispatched {
  engine::Object* truck = nullptr;
  int idBuilding = 0;
  int units = 0;
  bool crewComplete = false;
};

// A building's fire went out and it is light now. The tutorial's step 5 waits for it.
struct FirePutOut {
  int idBuilding = 0;
};

template <class Event>
class EventChannel {
 public:
  using Listener = std::function<void(const Event&)>;

  // One listener per key: subscribing a key again replaces its listener, so registration
  // code may run more than once (each test fixture registers again).
  void Listen(std::string key, Listener listener) {
    for (auto& entry : listeners_)
      if (entry.first == key) {
        entry.second = std::move(listener);
        return;
      }
    listeners_.emplace_back(std::move(key), std::move(listener));
  }
  void Unlisten(std::string_view key) {
    std::erase_if(listeners_, [&](const auto& entry) { return entry.first == key; });
  }
  void Emit(const Event& event) const {
    // A listener may subscribe or leave while the fact goes round: it takes effect next time.
    const auto listeners = listeners_;
    for (const auto& entry : listeners) entry.second(event);
  }

 private:
  std::vector<std::pair<std::string, Listener>> listeners_;
};

// The one channel of each fact type.
template <class Event>
EventChannel<Event>& Channel() {
  static EventChannel<Event> channel;
  return channel;
}

template <class Event>
void Emit(const Event& event) {
  Channel<Event>().Emit(event);
}

}  // namespace game
