// The cost of saving: the first city played from a fresh save by the balance player, with
// SQLite's file layer and the process's syncs counted. Prints, per minute of play, the write
// transactions, checkpoints, syncs and bytes written to the save and to its journal; the
// syncs a first launch makes before its first frame; and the worst frames around a fire put
// out and around the ten-minute backup, whole and the part of them spent in file calls on the
// frame thread. Not a test: run it by hand (well under a minute).
//
//   build/bench/bench_save_cost [MINUTES]     (default 22: about the first city)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/balance.h"
#include "app/session.h"
#include "engine/log.h"
#include "game/buildings/building_manager.h"
#include "game/core/city.h"
#include "game/core/game_manager.h"
#include "support/io_count.h"

namespace {

using Clock = std::chrono::steady_clock;

int Burning(app::Session& session) {
  game::GameManager* gm = game::GameManager::Of(&session.world());
  game::City* city = gm ? gm->GetCurrentCity() : nullptr;
  if (city == nullptr) return 0;
  int burning = 0;
  for (const game::BuildingManager* building : city->levelBuildings)
    if (building->buildState == game::BuildingState::burnt) ++burning;
  return burning;
}

struct Worst {
  double frameMs = 0;  // the whole frame
  double saveMs = 0;   // its file calls on the frame thread
  double atSecond = 0;  // of play, of the frame with the most file time
  int seen = 0;
  void Add(double frame, double save, double second) {
    frameMs = std::max(frameMs, frame);
    if (save > saveMs) atSecond = second;
    saveMs = std::max(saveMs, save);
    ++seen;
  }
};

}  // namespace

int main(int argc, char** argv) {
  const double minutes = argc > 1 ? std::atof(argv[1]) : 22.0;
  engine::Log::SetMinLevel(engine::LogLevel::Warning);
  bench::InstallIoCounter();
  const auto dir = std::filesystem::temp_directory_path() / ("firetown-save-cost-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);

  app::SessionOptions options;
  options.content = std::string(FIRETOWN_SOURCE_DIR) + "/content";
  options.save = dir / "save.db";
  options.manualClock = true;
  options.clockStart = 1700000000;
  options.holder = "bench_save_cost";
  app::Session session(options);

  const bench::IoCounts start = bench::ReadIoCounts();
  if (!session.Boot()) {
    for (const auto& e : session.errors()) std::fprintf(stderr, "%s\n", e.c_str());
    return 1;
  }
  session.Frame(1.0f / 60);
  const bench::IoCounts firstFrame = bench::ReadIoCounts();

  Worst all, fires, backups;
  Clock::time_point frameStart;
  int64_t ioBefore = 0;
  int burningBefore = 0;
  int afterFire = 0;  // frames left to watch after a fire went out
  double secondsBefore = 0;
  app::BalanceOptions play;
  play.lastCity = 0;
  play.maxMinutes = minutes;
  play.beforeFrame = [&] {
    burningBefore = Burning(session);
    secondsBefore = session.seconds();
    ioBefore = bench::ReadIoCounts().frameThreadNanos;
    frameStart = Clock::now();
  };
  play.afterFrame = [&] {
    const double frameMs = std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count();
    const double saveMs = static_cast<double>(bench::ReadIoCounts().frameThreadNanos - ioBefore) / 1e6;
    all.Add(frameMs, saveMs, session.seconds());
    if (session.running() && Burning(session) < burningBefore) afterFire = 3;
    if (afterFire > 0) {
      fires.Add(frameMs, saveMs, session.seconds());
      --afterFire;
    }
    // The backup is taken in the frame in which ten minutes of play gather.
    if (std::floor(session.seconds() / 600) != std::floor(secondsBefore / 600)) backups.Add(frameMs, saveMs, session.seconds());
  };
  const bench::IoCounts playStart = bench::ReadIoCounts();
  const app::BalanceResult result = app::PlayBalance(session, play, nullptr);
  const bench::IoCounts playEnd = bench::ReadIoCounts();
  session.Quit();
  const bench::IoCounts quit = bench::ReadIoCounts();

  const double played = result.totalSeconds / 60.0;
  auto perMinute = [&](int64_t value) { return static_cast<double>(value) / std::max(played, 1e-9); };
  std::printf("first launch: %lld syncs, %lld bytes written before the first frame\n",
              static_cast<long long>(firstFrame.syncs - start.syncs),
              static_cast<long long>(firstFrame.bytesToSave + firstFrame.bytesToJournal - start.bytesToSave -
                                     start.bytesToJournal));
  std::printf("played %.1f minutes of the first city (%s)\n", played,
              result.cities.empty() || result.cities[0].endSeconds < 0 ? "unfinished" : "finished");
  std::printf(
      "per minute: %.1f commits, %.2f checkpoints, %.2f syncs (%.2f on the frame thread), %.0f bytes to the journal, "
      "%.0f to the save\n",
      perMinute(playEnd.writeTransactions - playStart.writeTransactions),
      perMinute(playEnd.checkpoints - playStart.checkpoints), perMinute(playEnd.syncs - playStart.syncs),
      perMinute(playEnd.frameThreadSyncs - playStart.frameThreadSyncs),
              perMinute(playEnd.bytesToJournal - playStart.bytesToJournal),
              perMinute(playEnd.bytesToSave - playStart.bytesToSave));
  std::printf("worst frame: %.3f ms (%.3f ms in file calls on the frame thread, at second %.1f), of %d frames\n",
              all.frameMs, all.saveMs, all.atSecond, all.seen);
  std::printf("worst frame around a fire put out: %.3f ms (%.3f ms in file calls), %d frames watched\n",
              fires.frameMs, fires.saveMs, fires.seen);
  std::printf("worst frame of a ten-minute backup: %.3f ms (%.3f ms in file calls), %d backups\n", backups.frameMs,
              backups.saveMs, backups.seen);
  std::printf("longest single file calls on the frame thread: %s\n", bench::LongestFrameThreadCalls().c_str());
  std::printf("quit: %lld syncs\n", static_cast<long long>(quit.syncs - playEnd.syncs));
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return 0;
}
