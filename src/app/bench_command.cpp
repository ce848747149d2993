// firetown bench: the frame budget measured on fixed situations of the real game (docs/bench.md).
#include <sys/resource.h>
#include <unistd.h>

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
#include "app/child_process.h"
#include "app/cli.h"
#include "app/paths.h"
#include "app/platform/front.h"
#include "app/session.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/store/store.h"
#include "engine/world.h"
#include "game/ambience/people.h"
#include "game/buildings/building_manager.h"
#include "game/cities/level_map.h"
#include "game/core/game_manager.h"
#include "game/core/save_keys.h"
#include "game/fire/fire_dispatch.h"

namespace app {
namespace {

const char* kBenchHelp =
    "usage: firetown bench [OPTIONS]\n"
    "\n"
    "Runs the game headless on fixed situations and prints the time of one frame (median,\n"
    "p99 and max in microseconds), heap allocations per frame (median, p99, max and the share\n"
    "of frames that allocate), simulated game seconds per wall second, peak resident memory and\n"
    "the cold start from process launch to the first frame. Situations: idle (a city at rest),\n"
    "fires (five fires kept burning: the re-light and the truck call run inside the timed\n"
    "frame, as a tap does), earning (every building of every city earning), stress (a\n"
    "generated scene of 10 cities of 50 buildings and 300 pedestrians, every building earning,\n"
    "one city shown) and walkers (the stress scene with 300 pedestrians walking in the shown\n"
    "city).\n"
    "\n"
    "  --content DIR      content folder (default: the project's content)\n"
    "  --stress DIR       the stress scene's content folder (default: the one the build\n"
    "                     generates; make one with tools/gen_content.py --stress DIR)\n"
    "  --no-stress        skip the situations on the stress scene (stress, walkers)\n"
    "  --only NAMES       run only these situations (comma-separated, e.g. fires,stress)\n"
    "  --frames N         frames timed per situation (default 5000)\n"
    "  --window           draw every frame in a real window (works under Xvfb) and report\n"
    "                     draw calls and render time per frame, and the window's cold start\n"
    "                     muted, with sound, and with sound on a first-ever launch\n"
    "  --json             print the figures as one JSON object\n"
    "\n"
    "Saves go to a temporary folder that is removed afterwards; the player's save is never\n"
    "touched. Figures vary with the machine and its load: compare runs on one machine, pinned\n"
    "to one core (taskset -c N).\n";

using Clock = std::chrono::steady_clock;
// Fixed step handed to every frame, so the simulated time asked for does not depend on how fast
// the machine is: 5000 frames are given about 83.3 game seconds.
constexpr float kFrame = 1.0f / 60;

double MicrosSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

// A folder under the system's temporary directory, removed with everything in it.
struct ScratchDir {
  std::filesystem::path path;
  ScratchDir() {
    // Two random numbers in the name keep the folders of simultaneous runs, and of successive
    // launches in one run, apart.
    std::random_device rd;
    path = std::filesystem::temp_directory_path() / ("firetown-bench-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path);
  }
  ~ScratchDir() {
    // The error_code overload reports a failed removal instead of throwing; an exception leaving a
    // destructor would end the process.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

struct Figures {
  std::string name;
  double medianUs = 0, p99Us = 0, maxUs = 0;
  double allocsMedian = 0, allocsP99 = 0, allocsMax = 0;
  double allocatingShare = 0;  // of the timed frames, the share that allocated at all
  double gameSeconds = 0, wallSeconds = 0;
  bool drawn = false;
  double drawCallsMedian = 0, renderMedianUs = 0, renderP99Us = 0, renderAllocsMedian = 0;
  int components = 0;
};

// Picks the nearest rank without averaging neighbours. With 5000 samples and q = 0.99 the index is
// 0.99 * 4999 + 0.5 = 4949.51, cut to 4949. The vector is taken by value because nth_element
// reorders it, and the caller's samples are used again for other quantiles.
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
    if ((name == "stress" || name == "walkers") && !runStress) return false;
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
    gm_ = game::GameManager::Of(&session_->world());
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
  // apart. `inside` runs within the timed frame, before the world's step, the way a tap's
  // handler runs inside the frame that reads the tap.
  FrameCost Frame(const std::function<void()>& inside = nullptr) {
    if (front_) {
      front_->window().Poll(false);
      front_->PrepareFrame();
    }
    FrameCost cost;
    uint64_t a0 = HeapAllocations();
    auto t0 = Clock::now();
    if (inside) inside();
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
  // Runs twice per Launch. The window is opened once, but Attach has to follow each successful
  // boot. A failure is thrown with every session error on its own line.
  void Boot() {
    if (!session_->Boot()) {
      std::string why = "the content does not boot";
      for (const auto& e : session_->errors()) why += "\n" + e;
      throw std::runtime_error(why);
    }
    if (front_) front_->Attach();
  }

  // Members are destroyed in reverse order: front_ goes before the session it was built on, and
  // the folder goes last, when nothing uses save.db in it any more. gm_ is borrowed from the game
  // and never deleted here.
  ScratchDir dir_;
  std::unique_ptr<Session> session_;
  std::unique_ptr<platform::Front> front_;
  game::GameManager* gm_ = nullptr;
};

// Switches the buildings of every city in the list, not just the shown one. Each listed object
// must carry a LevelMap, since the component is used directly. It is applied once before the
// warm-up and not repeated during the timed frames.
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
      // As the label's fire button lights it: the last fire's count goes first, or the
      // building would be complete before any truck came and burn for ever.
      city.levelBuildings[i]->ClearLastFire();
      city.levelBuildings[i]->ChangeBuildingState(game::BuildingState::burnt);
      lit = true;
    }
  // Set alight behind the button's back: it is told, as the fire button would.
  if (lit) game::FireDispatch::Of(launch.gm()).UpdateButtonFirecarState();
  if (launch.gm().canCallFirecar) game::FireDispatch::Of(launch.gm()).ButCallFirecar();
}

Figures Measure(const std::string& name, Launch& launch, int frames, const std::function<void()>& inside) {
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
  double renderUs = 0;
  for (int i = 0; i < frames; ++i) {
    auto cost = launch.Frame(inside);
    times.push_back(cost.frameUs);
    allocs.push_back(static_cast<double>(cost.frameAllocs));
    if (launch.front()) {
      draws.push_back(launch.front()->renderer().stats().drawCalls);
      renders.push_back(cost.drawUs);
      renderUs += cost.drawUs;
      renderAllocs.push_back(static_cast<double>(cost.drawAllocs));
    }
  }
  f.wallSeconds = (MicrosSince(wall0) - renderUs) / 1e6;
  f.gameSeconds = launch.session().world().time().time - game0;
  f.medianUs = Quantile(times, 0.5);
  f.p99Us = Quantile(times, 0.99);
  f.maxUs = *std::max_element(times.begin(), times.end());
  f.allocsMedian = Quantile(allocs, 0.5);
  f.allocsP99 = Quantile(allocs, 0.99);
  f.allocsMax = *std::max_element(allocs.begin(), allocs.end());
  f.allocatingShare =
      static_cast<double>(std::count_if(allocs.begin(), allocs.end(), [](double a) { return a > 0; })) / frames;
  if (launch.front()) {
    f.drawn = true;
    f.drawCallsMedian = Quantile(draws, 0.5);
    f.renderMedianUs = Quantile(renders, 0.5);
    f.renderP99Us = Quantile(renders, 0.99);
    f.renderAllocsMedian = Quantile(renderAllocs, 0.5);
  }
  return f;
}

// Cold start, in a process of its own (firetown bench --cold-start-child): from nothing to the
// end of the first frame of a first launch (fresh save), drawn when there is a window, with
// the time of each part. The parent adds the process launch (ColdStartFromLaunch).
struct ColdStart {
  double totalMs = 0, launchMs = 0, openMs = 0, bootMs = 0, frameMs = 0, drawMs = 0;
  Clock::time_point firstFrameDone;  // the child's own moment, before it quits
};

ColdStart MeasureColdStart(const std::filesystem::path& content, bool window, bool sound) {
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
    fo.audio = sound;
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
  c.firstFrameDone = Clock::now();
  c.totalMs = MicrosSince(t0) / 1000;
  session.Quit();
  return c;
}

// The child's side: measures, then prints the parts and the moment the first frame ended (the
// steady clock is the system's monotonic one, shared by parent and child). The moment is taken
// before the session quits: closing the save, the window and the sound is not part of a start.
int RunColdStartChild(const std::filesystem::path& content, const std::string& mode) {
  engine::Log::SetMinLevel(engine::LogLevel::Warning);
  const bool window = mode != "headless";
  ColdStart c = MeasureColdStart(content, window, mode == "sound");
  const auto done = std::chrono::duration<double, std::milli>(c.firstFrameDone.time_since_epoch()).count();
  nlohmann::json out{{"done_at_ms", done}, {"in_process_ms", c.totalMs}, {"open_ms", c.openMs},
                     {"boot_ms", c.bootMs}, {"first_frame_ms", c.frameMs}, {"first_draw_ms", c.drawMs}};
  std::cout << out.dump() << std::endl;
  return 0;
}

// Runs this executable again as `bench --cold-start-child MODE` and times it from the launch
// to the end of its first frame. `cacheHome` is the child's XDG_CACHE_HOME: an empty folder
// makes it a first-ever launch. Sound opens OpenAL's null device unless ALSOFT_DRIVERS is set,
// so the figure is the same with or without a sound card.
ColdStart ColdStartFromLaunch(const std::filesystem::path& content, const std::string& mode,
                              const std::filesystem::path& cacheHome) {
  std::vector<std::string> args{"/proc/self/exe", "bench", "--cold-start-child", mode, "--content", content.string()};
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string_view kv(*e);
    if (kv.starts_with("XDG_CACHE_HOME=")) continue;
    env.emplace_back(kv);
  }
  env.push_back("XDG_CACHE_HOME=" + cacheHome.string());
  if (std::getenv("ALSOFT_DRIVERS") == nullptr) env.push_back("ALSOFT_DRIVERS=null");
  std::string text;
  const auto t0 = Clock::now();
  const int status = RunCapturing(args, text, /*withErrors=*/false, &env);
  if (status != 0) throw std::runtime_error("cold start (" + mode + "): the child failed: " + text);
  nlohmann::json in = nlohmann::json::parse(text.substr(text.rfind('{')));
  ColdStart c;
  const double launchedAt = std::chrono::duration<double, std::milli>(t0.time_since_epoch()).count();
  c.totalMs = in["done_at_ms"].get<double>() - launchedAt;
  c.launchMs = c.totalMs - in["in_process_ms"].get<double>();
  c.openMs = in["open_ms"].get<double>();
  c.bootMs = in["boot_ms"].get<double>();
  c.frameMs = in["first_frame_ms"].get<double>();
  c.drawMs = in["first_draw_ms"].get<double>();
  return c;
}

// The median launch of a few (a single launch is at the mercy of the machine's other work).
ColdStart MedianColdStart(const std::filesystem::path& content, const std::string& mode, bool firstEver) {
  std::vector<ColdStart> runs;
  ScratchDir warm;
  if (!firstEver) ColdStartFromLaunch(content, mode, warm.path);  // fills the cache once, untimed
  for (int i = 0; i < 5; ++i) {
    ScratchDir fresh;
    runs.push_back(ColdStartFromLaunch(content, mode, firstEver ? fresh.path : warm.path));
  }
  std::sort(runs.begin(), runs.end(), [](const ColdStart& a, const ColdStart& b) { return a.totalMs < b.totalMs; });
  return runs[runs.size() / 2];
}

// The shown city's pedestrians copied (each copy walks its original's route from where it
// stands) until 300 walk there.
void ThreeHundredWalkers(Launch& launch) {
  engine::World& world = launch.session().world();
  std::vector<game::PeopleManager*> shown;
  for (engine::Component* c : world.Components())
    if (auto* p = c->As<game::PeopleManager>(); p && p->isActiveAndEnabled() && !p->runOneTime && !p->broken)
      shown.push_back(p);
  if (shown.empty()) throw std::runtime_error("walkers: the shown city has no pedestrians");
  for (size_t i = 0; shown.size() + i < 300; ++i) {
    engine::Object& from = *shown[i % shown.size()]->object();
    world.Instantiate(from, from.parent());
  }
}

// This is the high-water mark of the whole process, so it covers the cold starts and every
// situation together and is read only after the last of them.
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
  if (auto mode = args.Value("--cold-start-child")) {
    if (*mode != "headless" && *mode != "window" && *mode != "sound")
      throw UsageError("--cold-start-child: headless, window or sound, not '" + *mode + "'");
    return RunColdStartChild(o.content, *mode);
  }
#ifdef FIRETOWN_STRESS_CONTENT
  o.stress = FIRETOWN_STRESS_CONTENT;
#endif
  if (auto s = args.Value("--stress")) o.stress = *s;
  o.runStress = !args.Flag("--no-stress");
  const std::vector<std::string> kSituations{"idle", "fires", "earning", "stress", "walkers"};
  if (auto only = args.Value("--only")) {
    o.only = *only;
    for (size_t start = 0; start <= o.only.size();) {
      size_t end = std::min(o.only.find(',', start), o.only.size());
      std::string name = o.only.substr(start, end - start);
      if (std::find(kSituations.begin(), kSituations.end(), name) == kSituations.end())
        throw UsageError("--only: unknown situation '" + name + "' (idle, fires, earning, stress, walkers)");
      start = end + 1;
    }
  }
  if (auto n = args.Int("--frames", 1, 10'000'000)) o.frames = static_cast<int>(*n);
  o.window = args.Flag("--window");
  bool json = args.Flag("--json");
  if (!args.Rest().empty()) throw UsageError("unexpected argument " + args.Rest().front());
  if ((o.Runs("stress") || o.Runs("walkers")) && (o.stress.empty() || !std::filesystem::exists(o.stress / "scene")))
    throw UsageError("no stress scene at '" + o.stress.string() +
                     "': make one with tools/gen_content.py --stress DIR and pass --stress DIR, or use --no-stress");

  engine::Log::SetMinLevel(engine::LogLevel::Warning);  // truck routes would flood the figures
  auto progress = [&](const char* what) {
    if (!json) std::fprintf(stderr, "bench: %s...\n", what);
  };
  // Cold starts, each a process of its own launched from here.
  progress("cold start");
  ColdStart headless = MedianColdStart(o.content, "headless", false);
  ColdStart muted, sound, soundFirst;
  if (o.window) {
    muted = MedianColdStart(o.content, "window", false);
    sound = MedianColdStart(o.content, "sound", false);
    soundFirst = MedianColdStart(o.content, "sound", true);
  }

  std::vector<Figures> all;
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
    for (int i = 0; i < 5 * 185; ++i) launch.Frame([&] { KeepFiveFires(launch); });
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
  if (o.Runs("walkers")) {
    progress("walkers");
    Launch launch(o.stress, o.window);
    EveryBuildingEarning(launch);
    ThreeHundredWalkers(launch);
    launch.Run(60);
    all.push_back(Measure("walkers", launch, o.frames, nullptr));
  }
  // Game speed of the default content's situations, as a headless script runs them.
  double gameSeconds = 0, wallSeconds = 0;
  for (const Figures& f : all)
    if (f.name != "stress" && f.name != "walkers") gameSeconds += f.gameSeconds, wallSeconds += f.wallSeconds;
  double speed = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
  long rss = PeakRssKb();

  auto parts = [](const ColdStart& c, bool window) {
    nlohmann::json p{{"launch_ms", c.launchMs}, {"boot_ms", c.bootMs}, {"first_frame_ms", c.frameMs}};
    if (window) p["open_window_ms"] = c.openMs, p["first_draw_ms"] = c.drawMs;
    return p;
  };
  if (json) {
    nlohmann::json out;
    out["situations"] = nlohmann::json::array();
    for (const Figures& f : all) {
      nlohmann::json s{{"name", f.name},
                       {"median_us", f.medianUs},
                       {"p99_us", f.p99Us},
                       {"max_us", f.maxUs},
                       {"allocs_median", f.allocsMedian},
                       {"allocs_p99", f.allocsP99},
                       {"allocs_max", f.allocsMax},
                       {"allocating_frames_share", f.allocatingShare},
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
    out["game_hour_seconds"] = speed > 0 ? 3600 / speed : 0;
    out["peak_rss_kb"] = rss;
    out["cold_start_ms"] = headless.totalMs;
    out["cold_start_parts"] = parts(headless, false);
    if (o.window) {
      out["cold_start_window_ms"] = muted.totalMs;
      out["cold_start_window_parts"] = parts(muted, true);
      out["cold_start_window_sound_ms"] = sound.totalMs;
      out["cold_start_window_sound_parts"] = parts(sound, true);
      out["cold_start_window_sound_first_ms"] = soundFirst.totalMs;
      out["cold_start_window_sound_first_parts"] = parts(soundFirst, true);
    }
    std::cout << out.dump(1) << "\n";
    return 0;
  }
  std::printf("%-8s %10s %10s %10s %7s %7s %7s %9s %11s", "", "median µs", "p99 µs", "max µs", "allocs", "p99", "max",
              "allocating", "components");
  if (o.window) std::printf(" %6s %10s %10s %8s", "draws", "render µs", "p99", "allocs");
  std::printf("\n");
  for (const Figures& f : all) {
    std::printf("%-8s %10.1f %10.1f %10.1f %7.0f %7.0f %7.0f %8.2f%% %11d", f.name.c_str(), f.medianUs, f.p99Us, f.maxUs,
                f.allocsMedian, f.allocsP99, f.allocsMax, 100 * f.allocatingShare, f.components);
    if (f.drawn) std::printf(" %6.0f %10.1f %10.1f %8.0f", f.drawCallsMedian, f.renderMedianUs, f.renderP99Us, f.renderAllocsMedian);
    std::printf("\n");
  }
  if (speed > 0) std::printf("game seconds per second: %.0f (one game hour in %.2f s)\n", speed, 3600 / speed);
  std::printf("peak resident memory: %ld kB\n", rss);
  std::printf("cold start from process launch to the first frame (median of 5): %.1f ms headless\n", headless.totalMs);
  std::printf("  headless: launch %.1f ms, boot %.1f ms, first frame %.1f ms\n", headless.launchMs, headless.bootMs,
              headless.frameMs);
  if (o.window) {
    auto line = [](const char* what, const ColdStart& c) {
      std::printf("  %s: %.1f ms (launch %.1f, open: window, renderer, sprites, sound %.1f, boot %.1f, first frame %.1f, "
                  "first draw %.1f)\n",
                  what, c.totalMs, c.launchMs, c.openMs, c.bootMs, c.frameMs, c.drawMs);
    };
    line("window, muted", muted);
    line("window, sound on", sound);
    line("window, sound on, first-ever launch", soundFirst);
  }
  return 0;
}

}  // namespace app
