// Shortest-path search on road grids: the game's heap-ordered search against the literal
// re-sorting search it reproduces. Run: build/bench/bench_fire_path
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/world.h"
#include "fire/literal_search.h"
#include "game/roads/graph.h"

namespace {

// A side x side street grid with two-way roads between neighbours: many equal-length routes.
struct Grid {
  // The graph and node pointers below refer to components made in this world and are only meant to
  // be used while the grid exists.
  engine::World world;
  game::Graph* graph = nullptr;
  // Stored row by row, so the node at (x, z) has index z * side + x. The first and last entries
  // are opposite corners.
  std::vector<game::Node*> nodes;
  explicit Grid(int side) {
    engine::Object* road = world.Create("Road");
    graph = road->AddComponent<game::Graph>();
    for (int z = 0; z < side; ++z)
      for (int x = 0; x < side; ++x) {
        engine::Object* o = world.Create("N" + std::to_string(x) + "_" + std::to_string(z), road);
        o->SetLocalPosition({10.0f * x, 0, 10.0f * z});
        nodes.push_back(o->AddComponent<game::Node>());
        graph->m_Nodes.push_back(nodes.back());
      }
    // A second pass, because a node links to neighbours that come later in the list and must
    // already exist.
    for (int z = 0; z < side; ++z)
      for (int x = 0; x < side; ++x) {
        game::Node* n = nodes[z * side + x];
        if (x + 1 < side) {
          // Looking only right and forward visits each neighbouring pair once, and the link is
          // then added both ways. A side of 5 gives 40 pairs.
          n->m_Connections.push_back(nodes[z * side + x + 1]);
          nodes[z * side + x + 1]->m_Connections.push_back(n);
        }
        if (z + 1 < side) {
          n->m_Connections.push_back(nodes[(z + 1) * side + x]);
          nodes[(z + 1) * side + x]->m_Connections.push_back(n);
        }
      }
  }
};

void BM_HeapSearch(benchmark::State& state) {
  // The grid is built before the loop, so only the search is timed.
  Grid grid(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    game::PathD path = grid.graph->GetShortestPath(grid.nodes.front(), grid.nodes.back());
    benchmark::DoNotOptimize(path.m_Length);
  }
  state.SetLabel(std::to_string(grid.nodes.size()) + " nodes");
}

void BM_LiteralReSort(benchmark::State& state) {
  Grid grid(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    game::PathD path = firetest::LiteralShortestPath(*grid.graph, grid.nodes.front(), grid.nodes.back());
    benchmark::DoNotOptimize(path.m_Length);
  }
  state.SetLabel(std::to_string(grid.nodes.size()) + " nodes");
}

// Sides of 5 to 40 mean 25 to 1600 nodes.
BENCHMARK(BM_HeapSearch)->Arg(5)->Arg(10)->Arg(20)->Arg(40);
// Stops at 400 nodes, so the largest heap case has no counterpart here.
BENCHMARK(BM_LiteralReSort)->Arg(5)->Arg(10)->Arg(20);

}  // namespace

BENCHMARK_MAIN();
