// The road graph's shortest path: tie order, reachability, errors, the route's length and its
// text form, and agreement with a literal re-sorting search on random graphs full of ties.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/world.h"
#include "fire/literal_search.h"
#include "game/roads/graph.h"

using game::Graph;
using game::Node;
using game::PathD;

namespace {

struct Road {
  engine::World world;
  engine::Object* root = world.Create("Road");
  Graph* graph = root->AddComponent<Graph>();

  Node* Add(const std::string& name, float x, float z, float y = 0) {
    engine::Object* object = world.Create(name, root);
    object->SetLocalPosition({x, y, z});
    Node* node = object->AddComponent<Node>();
    graph->m_Nodes.push_back(node);
    return node;
  }
  static void Link(Node* from, std::initializer_list<Node*> to) {
    for (Node* n : to) from->m_Connections.push_back(n);
  }
};

std::vector<std::string> Names(const PathD& path) {
  std::vector<std::string> names;
  for (const Node* n : path.nodes()) names.push_back(n->name());
  return names;
}

using V = std::vector<std::string>;

TEST(Graph, StartEqualToEndIsOneNodeWithoutSearching) {
  Road road;
  Node* a = road.Add("A", 0, 0);
  // Not even in the network, and the network is broken: no search runs.
  Node* stray = road.Add("Stray", 5, 5);
  road.graph->m_Nodes.push_back(stray);
  const PathD path = road.graph->GetShortestPath(a, a);
  EXPECT_EQ(Names(path), V{"A"});
  EXPECT_EQ(path.length(), 0);
}

TEST(Graph, NullArgumentsFail) {
  Road road;
  Node* a = road.Add("A", 0, 0);
  EXPECT_THROW(road.graph->GetShortestPath(nullptr, a), game::ArgumentNullError);
  EXPECT_THROW(road.graph->GetShortestPath(a, nullptr), game::ArgumentNullError);
}

// Two routes of length 10 to D through B and C. Both are lowered in the same expansion of A,
// so the one standing earlier in the designer order is expanded first and its predecessor
// entry for D stays (a later equal candidate does not replace it). A's connection order or
// the order of discovery plays no part.
TEST(Graph, EqualLengthRoutesResolveByTheStableOrder) {
  for (bool cFirst : {true, false}) {
    Road road;
    Node* a = road.Add("A", 0, 0);
    Node* first = road.Add(cFirst ? "C" : "B", cFirst ? -3.f : 3.f, 4);
    Node* second = road.Add(cFirst ? "B" : "C", cFirst ? 3.f : -3.f, 4);
    Node* d = road.Add("D", 0, 8);
    Node* b = cFirst ? second : first;
    Node* c = cFirst ? first : second;
    Road::Link(a, {b, c});
    Road::Link(b, {d});
    Road::Link(c, {d});
    const PathD path = road.graph->GetShortestPath(a, d);
    EXPECT_EQ(Names(path), (V{"A", cFirst ? "C" : "B", "D"}));
    EXPECT_EQ(path.length(), 10);
  }
}

// A node that reached a distance in an earlier step stands before one lowered to the same
// distance later, even when the later one comes first in the designer order.
TEST(Graph, EarlierReachedNodeWinsATieOverEarlierDesignerOrder) {
  Road road;
  Node* late = road.Add("Late", 0, 10);     // reached at 10 only after S -> M is expanded
  Node* s = road.Add("S", 0, 0);
  Node* early = road.Add("Early", 10, 0);   // reached at 10 from S directly
  Node* m = road.Add("M", 0, 5);
  Node* end = road.Add("End", 10, 10);
  Road::Link(s, {m, early});
  Road::Link(m, {late});
  Road::Link(early, {end});
  Road::Link(late, {end});
  const PathD path = road.graph->GetShortestPath(s, end);
  EXPECT_EQ(Names(path), (V{"S", "Early", "End"}));
  EXPECT_EQ(Names(path), Names(firetest::LiteralShortestPath(*road.graph, s, end)));
}

TEST(Graph, ReachabilityAndOneWayRoads) {
  Road road;
  Node* a = road.Add("A", 0, 0);
  Node* b = road.Add("B", 3, 4);
  Node* island = road.Add("Island", 9, 9);
  Road::Link(a, {b});  // one way

  PathD forward = road.graph->GetShortestPath(a, b);
  EXPECT_EQ(Names(forward), (V{"A", "B"}));
  EXPECT_EQ(forward.length(), 5);

  // Against the one-way road: the end is in the network but unreachable.
  PathD back = road.graph->GetShortestPath(b, a);
  EXPECT_EQ(Names(back), V{"A"});
  EXPECT_EQ(back.length(), 0);

  EXPECT_EQ(Names(road.graph->GetShortestPath(a, island)), V{"Island"});

  // An end outside the network: empty, length 0.
  engine::Object* outside = road.world.Create("Outside");
  Node* stranger = outside->AddComponent<Node>();
  PathD none = road.graph->GetShortestPath(a, stranger);
  EXPECT_TRUE(none.nodes().empty());
  EXPECT_EQ(none.length(), 0);

  // A start outside the network is never expanded: even its own connections are not followed.
  stranger->m_Connections.push_back(a);
  EXPECT_EQ(Names(road.graph->GetShortestPath(stranger, b)), V{"B"});
}

// Heights count in a road's length (the search measures in three dimensions).
TEST(Graph, LengthsAreThreeDimensional) {
  Road road;
  Node* a = road.Add("A", 0, 0, 0);
  Node* b = road.Add("B", 0, 3, 4);
  Road::Link(a, {b});
  EXPECT_EQ(road.graph->GetShortestPath(a, b).length(), 5);
}

TEST(Graph, ContentErrors) {
  {
    Road road;
    Node* a = road.Add("A", 0, 0);
    Node* b = road.Add("B", 1, 0);
    road.graph->m_Nodes.push_back(a);
    EXPECT_THROW(road.graph->GetShortestPath(a, b), game::RoadGraphError);
  }
  {
    Road road;
    Node* a = road.Add("A", 0, 0);
    Node* b = road.Add("B", 1, 0);
    Node* c = road.Add("C", 2, 0);
    Node* outside = road.world.Create("Outside")->AddComponent<Node>();
    Road::Link(a, {b});
    Road::Link(b, {outside});
    // Only an expanded node's connections are looked up: reaching B first is fine.
    EXPECT_EQ(Names(road.graph->GetShortestPath(a, b)), (V{"A", "B"}));
    EXPECT_THROW(road.graph->GetShortestPath(a, c), game::RoadGraphError);
  }
  {
    Road road;
    Node* a = road.Add("A", 0, 0);
    Road::Link(a, {a});
    EXPECT_EQ((*a)[0], a);
    EXPECT_THROW((*a)[1], std::out_of_range);
    EXPECT_THROW((*a)[-1], std::out_of_range);
  }
}

TEST(PathD, BakeCountsEachMutualConnectionOnceFromTheEarlierNode) {
  Road road;
  Node* a = road.Add("A", 0, 0);
  Node* b = road.Add("B", 3, 4);
  Node* c = road.Add("C", 3, 10);
  Node* off = road.Add("Off", 100, 100);
  Road::Link(a, {b, off});
  Road::Link(b, {a, c});  // back to A: already measured
  Road::Link(c, {a});     // only from the later node: not counted
  PathD path;
  path.m_Nodes = {a, b, c};
  path.Bake();
  EXPECT_EQ(path.length(), 11);
  // A shortcut from an earlier node to a later one counts as well.
  a->m_Connections.push_back(c);
  path.Bake();
  EXPECT_FLOAT_EQ(path.length(), 11 + engine::Distance(a->position(), c->position()));
}

TEST(PathD, TextForm) {
  Road road;
  PathD path;
  path.m_Nodes = {road.Add("A", 0, 0), road.Add("B", 1, 0)};
  path.m_Length = 12.5f;
  EXPECT_EQ(path.ToString(), "Nodes: A, B\nLength: 12.5");
  EXPECT_EQ(PathD().ToString(), "Nodes: \nLength: 0");
  EXPECT_EQ(game::GeneralFloatText(game::kUnvisitedDistance), "3.4028235E+38");
}

// Small integer grids with unit-ish roads give many routes of exactly equal length; the
// heap-based search must pick the same nodes and length as the literal re-sort every time.
TEST(Graph, AgreesWithTheLiteralReSortOnRandomGraphsWithTies) {
  std::mt19937 rng(12345);
  int compared = 0, nonTrivial = 0;
  for (int round = 0; round < 300; ++round) {
    Road road;
    const int count = 2 + static_cast<int>(rng() % 30);
    const int side = 2 + static_cast<int>(rng() % 4);
    std::vector<Node*> nodes;
    for (int i = 0; i < count; ++i)
      nodes.push_back(road.Add("N" + std::to_string(i), static_cast<float>(rng() % side),
                               static_cast<float>(rng() % side)));
    const int links = static_cast<int>(rng() % (count * 3 + 1));
    for (int k = 0; k < links; ++k)
      nodes[rng() % count]->m_Connections.push_back(nodes[rng() % count]);
    // Sometimes a start outside the network that others connect to.
    Node* outsider = nullptr;
    if (round % 7 == 0) {
      engine::Object* o = road.world.Create("Outsider");
      o->SetLocalPosition({1, 0, 1});
      outsider = o->AddComponent<Node>();
      outsider->m_Connections.push_back(nodes[0]);
      nodes[rng() % count]->m_Connections.push_back(outsider);
    }
    for (int q = 0; q < 20; ++q) {
      Node* start = (outsider != nullptr && q % 5 == 0) ? outsider : nodes[rng() % count];
      Node* end = nodes[rng() % count];
      // A connection to the outsider is a content error in both, when it is expanded.
      bool fastFailed = false, literalFailed = false;
      PathD fast, literal;
      try {
        fast = road.graph->GetShortestPath(start, end);
      } catch (const game::RoadGraphError&) {
        fastFailed = true;
      }
      try {
        literal = firetest::LiteralShortestPath(*road.graph, start, end);
      } catch (const game::RoadGraphError&) {
        literalFailed = true;
      }
      ASSERT_EQ(fastFailed, literalFailed) << "round " << round << " query " << q;
      ASSERT_EQ(Names(fast), Names(literal)) << "round " << round << " query " << q;
      ASSERT_EQ(fast.length(), literal.length()) << "round " << round << " query " << q;
      ++compared;
      if (fast.nodes().size() > 2) ++nonTrivial;
    }
  }
  EXPECT_GT(nonTrivial, compared / 10);  // the sample really exercises multi-step routes
}

}  // namespace
