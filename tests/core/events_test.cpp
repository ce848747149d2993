// The game's event channel: listeners run at once in subscription order, a key subscribed
// again replaces its listener (fixtures register more than once), and a listener added while
// a fact goes round hears the next one only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/events.h"

namespace {

struct Ping {
  int n = 0;
};

TEST(EventChannel, OrderReplacementAndSubscribingDuringAnEmit) {
  game::EventChannel<Ping> channel;
  std::vector<std::string> heard;
  channel.Listen("a", [&](const Ping& p) { heard.push_back("a" + std::to_string(p.n)); });
  channel.Listen("b", [&](const Ping& p) {
    heard.push_back("b" + std::to_string(p.n));
    channel.Listen("c", [&](const Ping& q) { heard.push_back("c" + std::to_string(q.n)); });
  });
  channel.Emit({1});
  EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b1"}));

  heard.clear();
  channel.Listen("a", [&](const Ping& p) { heard.push_back("A" + std::to_string(p.n)); });  // replaced in place
  channel.Emit({2});
  EXPECT_EQ(heard, (std::vector<std::string>{"A2", "b2", "c2"}));

  heard.clear();
  channel.Unlisten("b");
  channel.Emit({3});
  EXPECT_EQ(heard, (std::vector<std::string>{"A3", "c3"}));
}

// A round calls the listeners it started with: one that leaves or is replaced while it goes
// round is still heard this time (a listener replacing itself keeps running safely), and the
// change holds from the next fact on; a fact emitted from inside a round goes round in full.
TEST(EventChannel, LeavingAndReplacingDuringAnEmitTakeEffectNextTime) {
  game::EventChannel<Ping> channel;
  std::vector<std::string> heard;
  const std::string name = "first";
  channel.Listen("x", [&, name](const Ping& p) {
    channel.Listen("x", [&](const Ping& q) { heard.push_back("X" + std::to_string(q.n)); });
    channel.Unlisten("y");
    heard.push_back(name + std::to_string(p.n));  // its own captures are still alive
    if (p.n == 1) channel.Emit({10});
  });
  channel.Listen("y", [&](const Ping& p) { heard.push_back("y" + std::to_string(p.n)); });
  channel.Emit({1});
  EXPECT_EQ(heard, (std::vector<std::string>{"first1", "X10", "y1"}));
  heard.clear();
  channel.Emit({2});
  EXPECT_EQ(heard, (std::vector<std::string>{"X2"}));
}

}  // namespace
