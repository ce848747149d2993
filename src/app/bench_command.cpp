// firetown bench: the frame budget measured on fixed situations of the real game (docs/bench.md).
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/allocation_counter.h"
#include "app/cli.h"
#include "app/paths.h"
#include "app/platform/front.h"
#include "app/session.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/store/store.h"
#include "engine/world.h"
#include "game/buildings/building_manager.h"
#include "game/cities/level_map.h"
#include "game/core/game_manager.h"
#include "game/core/save_keys.h"

namespace app {
namespace {

const char* kBenchHelp =
    "usage: firetown bench [OPTIONS]\n"
    "\n"
    "Runs the game headless on fixed situations and prints the time of one frame (median,\n"
    "p99 and max in microseconds), heap allocations per frame (median and max), simulated\n"
    "game seconds per wall second, peak resident memory and the cold start to the first\n"
    "frame. Situations: idle (a city at rest), fires (five fires with trucks out), earning\n"
    "(every building of every city earning) and stress (a generated scene of 10 cities of\n"
    "50 buildings and 300 pedestrians, every building earning, one city shown).\n"
    "\n"
    "  --content DIR      content folder (default: the project's content)\n"
    "  --stress DIR       the stress scene's content folder (default: the one the build\n"
    "                     generates; make one with tools/gen_content.py --stress DIR)\n"
    "  --no-stress        skip the stress situation\n"
    "  --only NAMES       run only these situations (comma-separated, e.g. fires,stress)\n"
    "  --frames N         frames timed per situation (default 5000)\n"
    "  --window           draw every frame in a real window (works under Xvfb) and report\n"
    "                     draw calls and render time per frame, and the window's cold start\n"
    "  --json             print the figures as one JSON object\n"
    "\n"
    "Saves go to a temporary folder that is removed afterwards; the player's save is never\n"
    "touched. Figures vary with the machine and its load: compare runs on one machine.\n";

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60;

double MicrosSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

// A folder under the system's temporary directory, removed with everything in it.
struct ScratchDir {
  std::filesystem::path path;
  ScratchDir() {
    std::random_device rd;
    path = std::filesystem::temp_directory_path() / ("firetown-bench-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path);
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

struct Figures {
  std::string name;
  double medianUs = 0, p99Us = 0, maxUs = 0;
  double allocsMedian = 0, allocsMax = 0;
  double gameSeconds = 0, wallSeconds = 0;
  bool drawn = false;
  double drawCallsMedian = 0, renderMedianUs = 0, renderP99Us = 0, renderAllocsMedian = 0;
  int components = 0;
};

double Quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  size_t k = std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5));
  std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
  return v[k];
}

struct Options {
  std::filesystem::path content;
  std::filesystem::path stress;
  bool runStress = true;
  std::string only;  // comma-separated names; empty: all
  bool Runs(const std::string& name) const {
    if (name == "stress" && !runStress) return false;
    return only.empty() || ("," + only + ",").find("," + name + ",") != std::string::npos;
  }
  int frames = 5000;
  bool window = false;
};

// One launch for one situation: a second launch on a fresh save (no tutorial), rich enough
// for whatever the situation buys; drawn in a window with --window.
class Launch {
 public:
  Launch(const std::filesystem::path& content, bool window) {
    SessionOptions options;
    options.content = content;
    options.save = dir_.path / "save.db";
    options.manualClock = true;
    options.clockStart = 1700000000;
    session_ = std::make_unique<Session>(options);
    if (window) {
      platform::FrontOptions front;
      front.audio = false;
      front.window.width = options.screenWidth;
      front.window.height = options.screenHeight;
      front.window.resizable = false;
      front.fixedWidth = options.screenWidth;
      front.fixedHeight = options.screenHeight;
      front_ = std::make_unique<platform::Front>(*session_, front);
      if (!front_->Open(content)) throw std::runtime_error("cannot open a window: " + front_->error());
    }
    Boot();
    session_->store().SetInt(game::kKeyNumberPlayGame, 1);
    session_->store().Flush();
    session_->Quit();
    Boot();
    gm_ = game::GameManager::instane;
    // A rich player, so every purchase the bench makes goes through.
    gm_->wallet().Earn(game::Currency::Money, "1000000000000000");
    Run(2);
  }
  ~Launch() {
    if (session_->running()) session_->Quit();
  }

  struct FrameCost {
    double frameUs = 0, drawUs = 0;
    uint64_t frameAllocs = 0, drawAllocs = 0;
  };
  // One frame, drawn when there is a window; the game's frame and the drawing are measured
  // apart.
  FrameCost Frame() {
    if (front_) {
      front_->window().Poll(false);
      front_->PrepareFrame();
    }
    FrameCost cost;
    uint64_t a0 = HeapAllocations();
    auto t0 = Clock::now();
    session_->Frame(kFrame);
    cost.frameUs = MicrosSince(t0);
    cost.frameAllocs = HeapAllocations() - a0;
    if (front_) {
      front_->ApplyScreenSettings();
      uint64_t a1 = HeapAllocations();
      auto t1 = Clock::now();
      front_->DrawFrame();
      cost.drawUs = MicrosSince(t1);
      cost.drawAllocs = HeapAllocations() - a1;
    }
    return cost;
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) Frame();
  }

  Session& session() { return *session_; }
  game::GameManager& gm() { return *gm_; }
  platform::Front* front() { return front_.get(); }

 private:
  void Boot() {
    if (!session_->Boot()) {
      std::string why = "the content does not boot";
      for (const auto& e : session_->errors()) why += "\n" + e;
      throw std::runtime_error(why);
    }
    if (front_) front_->Attach();
  }

  ScratchDir dir_;
  std::unique_ptr<Session> session_;
  std::unique_ptr<platform::Front> front_;
  game::GameManager* gm_ = nullptr;
};

void EveryBuildingEarning(Launch& launch) {
  for (engine::Object* cityObject : launch.gm().listLevelMap)
    for (game::BuildingManager* building : cityObject->GetComponent<game::LevelMap>()->levelBuildings)
      building->ChangeBuildingState(game::BuildingState::light);
}

// Five buildings of the shown city on fire: the ones put out are set alight again and a
// truck is called whenever the button is ready, so trucks drive and firemen spray all along.
void KeepFiveFires(Launch& launch) {
  game::City& city = *launch.gm().GetCurrentCity();
  bool lit = false;
  for (size_t i = 0; i < city.levelBuildings.size() && i < 5; ++i)
    if (city.levelBuildings[i]->buildState != game::BuildingState::burnt) {
      city.levelBuildings[i]->ChangeBuildingState(game::BuildingState::burnt);
      lit = true;
    }
  // Set alight behind the button's back: it is told, as the fire button would.
  if (lit) launch.gm().UpdateButtonFirecarState();
  if (launch.gm().canCallFirecar) launch.gm().ButCallFirecar();
}

Figures Measure(const std::string& name, Launch& launch, int frames, const std::function<void()>& between) {
  Figures f;
  f.name = name;
  f.components = launch.session().world().liveComponentCount();
  std::vector<double> times, allocs, draws, renders, renderAllocs;
  times.reserve(frames);
  allocs.reserve(frames);
  if (launch.front()) {
    draws.reserve(frames);
    renders.reserve(frames);
    renderAllocs.reserve(frames);
  }
  double game0 = launch.session().world().time().time;
  auto wall0 = Clock::now();
  double untimedUs = 0, renderUs = 0;
  for (int i = 0; i < frames; ++i) {
    if (between) {
      auto t = Clock::now();
      between();
      untimedUs += MicrosSince(t);
    }
    auto cost = launch.Frame();
    times.push_back(cost.frameUs);
    allocs.push_back(static_cast<double>(cost.frameAllocs));
    if (launch.front()) {
      draws.push_back(launch.front()->renderer().stats().drawCalls);
      renders.push_back(cost.drawUs);
      renderUs += cost.drawUs;
      renderAllocs.push_back(static_cast<double>(cost.drawAllocs));
    }
  }
  f.wallSeconds = (MicrosSince(wall0) - untimedUs - renderUs) / 1e6;
  f.gameSeconds = launch.session().world().time().time - game0;
  f.medianUs = Quantile(times, 0.5);
  f.p99Us = Quantile(times, 0.99);
  f.maxUs = *std::max_element(times.begin(), times.end());
  f.allocsMedian = Quantile(allocs, 0.5);
  f.allocsMax = *std::max_element(allocs.begin(), allocs.end());
  if (launch.front()) {
    f.drawn = true;
    f.drawCallsMedian = Quantile(draws, 0.5);
    f.renderMedianUs = Quantile(renders, 0.5);
    f.renderP99Us = Quantile(renders, 0.99);
    f.renderAllocsMedian = Quantile(renderAllocs, 0.5);
  }
  return f;
}

// Cold start: from nothing to the end of the first frame of a first launch (fresh save),
// drawn when there is a window; with the time of each part.
struct ColdStart {
  double totalMs = 0, openMs = 0, bootMs = 0, frameMs = 0, drawMs = 0;
};

ColdStart MeasureColdStart(const std::filesystem::path& content, bool window) {
  ScratchDir dir;
  ColdStart c;
  auto t0 = Clock::now();
  auto lap = [&, last = t0]() mutable {
    auto now = Clock::now();
    double ms = std::chrono::duration<double, std::milli>(now - last).count();
    last = now;
    return ms;
  };
  SessionOptions options;
  options.content = content;
  options.save = dir.path / "save.db";
  options.manualClock = true;
  options.clockStart = 1700000000;
  Session session(options);
  std::unique_ptr<platform::Front> front;
  if (window) {
    platform::FrontOptions fo;
    fo.audio = false;
    fo.window.width = options.screenWidth;
    fo.window.height = options.screenHeight;
    fo.window.resizable = false;
    front = std::make_unique<platform::Front>(session, fo);
    if (!front->Open(content)) throw std::runtime_error("cannot open a window: " + front->error());
  }
  c.openMs = lap();
  if (!session.Boot()) throw std::runtime_error("the content does not boot");
  if (front) {
    front->Attach();
    front->PrepareFrame();
  }
  c.bootMs = lap();
  session.Frame(kFrame);
  c.frameMs = lap();
  if (front) front->DrawFrame();
  c.drawMs = lap();
  c.totalMs = MicrosSince(t0) / 1000;
  session.Quit();
  return c;
}

long PeakRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;  // kilobytes on Linux
}

}  // namespace

int RunBench(Args args) {
  if (args.Flag("--help") || args.Flag("-h")) {
    std::fputs(kBenchHelp, stdout);
    return 0;
  }
  Options o;
  o.content = DefaultContentDir();
  if (auto c = args.Value("--content")) o.content = *c;
#ifdef FIRETOWN_STRESS_CONTENT
  o.stress = FIRETOWN_STRESS_CONTENT;
#endif
  if (auto s = args.Value("--stress")) o.stress = *s;
  o.runStress = !args.Flag("--no-stress");
  if (auto only = args.Value("--only")) {
    o.only = *only;
    for (size_t start = 0; start <= o.only.size();) {
      size_t end = std::min(o.only.find(',', start), o.only.size());
      std::string name = o.only.substr(start, end - start);
      if (name != "idle" && name != "fires" && name != "earning" && name != "stress")
        throw UsageError("--only: unknown situation '" + name + "' (idle, fires, earning, stress)");
      start = end + 1;
    }
  }
  if (auto n = args.Int("--frames", 1, 10'000'000)) o.frames = static_cast<int>(*n);
  o.window = args.Flag("--window");
  bool json = args.Flag("--json");
  if (!args.Rest().empty()) throw UsageError("unexpected argument " + args.Rest().front());
  if (o.Runs("stress") && (o.stress.empty() || !std::filesystem::exists(o.stress / "scene")))
    throw UsageError("no stress scene at '" + o.stress.string() +
                     "': make one with tools/gen_content.py --stress DIR and pass --stress DIR, or use --no-stress");

  engine::Log::SetMinLevel(engine::LogLevel::Warning);  // truck routes would flood the figures
  // Cold start first, while nothing is warm in this process.
  ColdStart headless = MeasureColdStart(o.content, false);
  ColdStart windowed = o.window ? MeasureColdStart(o.content, true) : ColdStart{};
  double coldStartMs = headless.totalMs, coldStartWindowMs = windowed.totalMs;

  std::vector<Figures> all;
  auto progress = [&](const char* what) {
    if (!json) std::fprintf(stderr, "bench: %s...\n", what);
  };
  if (o.Runs("idle")) {
    progress("idle");
    Launch launch(o.content, o.window);
    launch.Run(60);
    all.push_back(Measure("idle", launch, o.frames, nullptr));
  }
  if (o.Runs("fires")) {
    progress("fires");
    Launch launch(o.content, o.window);
    // Five fires and four trucks on the road before the timing starts.
    for (int i = 0; i < 5 * 185; ++i) {
      KeepFiveFires(launch);
      launch.Frame();
    }
    all.push_back(Measure("fires", launch, o.frames, [&] { KeepFiveFires(launch); }));
  }
  if (o.Runs("earning")) {
    progress("earning");
    Launch launch(o.content, o.window);
    EveryBuildingEarning(launch);
    launch.Run(60);
    all.push_back(Measure("earning", launch, o.frames, nullptr));
  }
  if (o.Runs("stress")) {
    progress("stress");
    Launch launch(o.stress, o.window);
    EveryBuildingEarning(launch);
    launch.Run(60);
    all.push_back(Measure("stress", launch, o.frames, nullptr));
  }
  // Game speed of the default content's situations, as a headless script runs them.
  double gameSeconds = 0, wallSeconds = 0;
  for (const Figures& f : all)
    if (f.name != "stress") gameSeconds += f.gameSeconds, wallSeconds += f.wallSeconds;
  double speed = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
  long rss = PeakRssKb();

  if (json) {
    nlohmann::json out;
    out["situations"] = nlohmann::json::array();
    for (const Figures& f : all) {
      nlohmann::json s{{"name", f.name},         {"median_us", f.medianUs},       {"p99_us", f.p99Us},
                       {"max_us", f.maxUs},      {"allocs_median", f.allocsMedian}, {"allocs_max", f.allocsMax},
                       {"components", f.components}};
      if (f.drawn) {
        s["draw_calls_median"] = f.drawCallsMedian;
        s["render_median_us"] = f.renderMedianUs;
        s["render_p99_us"] = f.renderP99Us;
        s["render_allocs_median"] = f.renderAllocsMedian;
      }
      out["situations"].push_back(s);
    }
    out["frames"] = o.frames;
    out["game_seconds_per_second"] = speed;
    out["peak_rss_kb"] = rss;
    out["cold_start_ms"] = coldStartMs;
    auto parts = [](const ColdStart& c, bool window) {
      nlohmann::json p{{"boot_ms", c.bootMs}, {"first_frame_ms", c.frameMs}};
      if (window) p["open_window_ms"] = c.openMs, p["first_draw_ms"] = c.drawMs;
      return p;
    };
    out["cold_start_parts"] = parts(headless, false);
    if (o.window) {
      out["cold_start_window_ms"] = coldStartWindowMs;
      out["cold_start_window_parts"] = parts(windowed, true);
    }
    std::cout << out.dump(1) << "\n";
    return 0;
  }
  std::printf("%-8s %10s %10s %10s %8s %8s %11s", "", "median µs", "p99 µs", "max µs", "allocs", "max", "components");
  if (o.window) std::printf(" %6s %10s %10s %8s", "draws", "render µs", "p99", "allocs");
  std::printf("\n");
  for (const Figures& f : all) {
    std::printf("%-8s %10.1f %10.1f %10.1f %8.0f %8.0f %11d", f.name.c_str(), f.medianUs, f.p99Us, f.maxUs, f.allocsMedian,
                f.allocsMax, f.components);
    if (f.drawn) std::printf(" %6.0f %10.1f %10.1f %8.0f", f.drawCallsMedian, f.renderMedianUs, f.renderP99Us, f.renderAllocsMedian);
    std::printf("\n");
  }
  std::printf("game seconds per second: %.0f (one game hour in %.1f s)\n", speed, speed > 0 ? 3600 / speed : 0);
  std::printf("peak resident memory: %ld kB\n", rss);
  std::printf("cold start to the first frame: %.1f ms headless", coldStartMs);
  if (o.window) std::printf(", %.1f ms in a window", coldStartWindowMs);
  std::printf("\n  headless: boot %.1f ms, first frame %.1f ms\n", headless.bootMs, headless.frameMs);
  if (o.window)
    std::printf("  window: open (window, renderer, sprites) %.1f ms, boot %.1f ms, first frame %.1f ms, first draw %.1f ms\n",
                windowed.openMs, windowed.bootMs, windowed.frameMs, windowed.drawMs);
  return 0;
}

}  // namespace app
