// One frame of the whole game on the default content, headless (the launch the sim command
// makes, with no window): the city at rest, the city fighting several fires with trucks on the
// road and firemen spraying, and every building of all four cities earning. Each case times
// a fixed run of frames of one launch, so the scene keeps its shape while it is measured.
// Run: build/bench/bench_frame
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "app/session.h"
#include "engine/object.h"
#include "engine/store/store.h"
#include "engine/world.h"
#include "game/buildings/building_manager.h"
#include "game/cities/level_map.h"
#include "game/core/game_manager.h"
#include "game/core/save_keys.h"
#include "game/fire/fire_car_manager.h"
#include "game/buildings/fire_man_manager.h"
#include "game/fire/fire_dispatch.h"
#include "store/temp_dir.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kTimedFrames = 600;  // ten seconds of play, short of any fire going out

// A second launch (no tutorial) on a fresh save, rich enough for whatever the case buys.
struct Launch {
  TempDir dir;
  std::unique_ptr<app::Session> session;
  game::GameManager* gm = nullptr;

  Launch() {
    app::SessionOptions options;
    options.content = FIRETOWN_SOURCE_DIR "/content";
    options.save = dir.path() / "save.db";
    options.manualClock = true;
    options.clockStart = 1700000000;
    session = std::make_unique<app::Session>(options);
    if (!session->Boot()) throw std::runtime_error("the default content does not boot");
    session->store().SetInt(game::kKeyNumberPlayGame, 1);
    session->store().Flush();
    if (!session->Restart()) throw std::runtime_error("the default content does not boot again");
    gm = game::GameManager::Of(&session->world());
    // A rich player, so every purchase the bench makes goes through.
    gm->wallet().Earn(game::Currency::Money, "1000000000000000");
    Run(2);
  }

  void Run(int frames) {
    for (int i = 0; i < frames; ++i) session->Frame(kFrame);
  }

  game::LevelMap& City() { return *static_cast<game::LevelMap*>(gm->GetCurrentCity()); }
};

void TimeFrames(benchmark::State& state, Launch& launch) {
  for (auto _ : state) launch.session->Frame(kFrame);
  state.SetItemsProcessed(state.iterations());
}

void BM_FrameIdleCity(benchmark::State& state) {
  Launch launch;
  launch.Run(60);
  TimeFrames(state, launch);
}

// Five buildings of the first city burn; a truck is called each time the button is ready,
// so trucks drive, firemen run and spray, and the fire countdowns run while it is timed.
void BM_FrameFiresAndTrucks(benchmark::State& state) {
  Launch launch;
  game::LevelMap& city = launch.City();
  for (size_t i = 0; i < city.levelBuildings.size() && i < 5; ++i)
    city.levelBuildings[i]->ChangeBuildingState(game::BuildingState::burnt);
  // Set alight behind the button's back: it is told, as the fire button would.
  game::FireDispatch::Of(*launch.gm).UpdateButtonFirecarState();
  for (int call = 0; call < 4; ++call) {
    game::FireDispatch::Of(*launch.gm).ButCallFirecar();
    launch.Run(185);  // the spawn timer makes the next truck after three seconds
  }
  game::FireDispatch::Of(*launch.gm).ButCallFirecar();
  launch.Run(2);
  int moving = 0;
  int firemen = 0;
  int burning = 0;
  for (engine::Component* c : launch.session->world().Components()) {
    if (auto* truck = c->As<game::FireCarManager>(); truck != nullptr && truck->stateCar != game::kTruckIdle) ++moving;
    if (auto* man = c->As<game::FireManManager>(); man != nullptr && man->object()->activeInHierarchy())
      ++firemen;
  }
  for (game::BuildingManager* building : city.levelBuildings)
    if (building->buildState == game::BuildingState::burnt) ++burning;
  state.counters["trucksOut"] = moving;
  state.counters["firemen"] = firemen;
  state.counters["burning"] = burning;
  TimeFrames(state, launch);
}

// Every building of every city restored and earning: the income engine runs all four
// cities' timers each frame, and the shown city's labels fill and pay.
void BM_FrameAllCitiesEarning(benchmark::State& state) {
  Launch launch;
  int buildings = 0;
  for (engine::Object* cityObject : launch.gm->listLevelMap) {
    auto* city = cityObject->GetComponent<game::LevelMap>();
    for (game::BuildingManager* building : city->levelBuildings) {
      building->ChangeBuildingState(game::BuildingState::light);
      ++buildings;
    }
  }
  launch.Run(2);
  state.counters["timers"] = static_cast<double>(launch.gm->listRunProfit.size());
  state.counters["buildings"] = buildings;
  TimeFrames(state, launch);
}

BENCHMARK(BM_FrameIdleCity)->Iterations(kTimedFrames)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameFiresAndTrucks)->Iterations(kTimedFrames)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameAllCitiesEarning)->Iterations(kTimedFrames)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
