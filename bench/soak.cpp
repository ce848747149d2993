// The soak: the default content run headless for 24 game hours (or HOURS) at 60 frames a
// second, with every city-0 building restored and run by a manager who earns on his own, and
// a tap on the town every 30 seconds. Prints the resident memory at the start and the end,
// the save's and its journal's sizes, and the money earned per game hour. Not a test: run it
// by hand (about a quarter of an hour per 24 game hours on one core).
//
//   build/bench/bench_soak [HOURS]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/session.h"
#include "engine/input.h"
#include "engine/store/sqlite_store.h"
#include "game/bignum/string_math.h"
#include "game/core/game_manager.h"

namespace {

long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long SizeKiB(const std::filesystem::path& path) {
  std::error_code ec;
  const auto bytes = std::filesystem::file_size(path, ec);
  return ec ? 0 : static_cast<long>(bytes / 1024);
}

std::string Money(app::Session& session) {
  const game::GameManager* gm = game::GameManager::Of(&session.world());
  return gm != nullptr ? gm->totalMoney : std::string("0");
}

}  // namespace

int main(int argc, char** argv) {
  const double hours = argc > 1 ? std::atof(argv[1]) : 24.0;
  const auto dir = std::filesystem::temp_directory_path() / ("firetown-soak-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const auto save = dir / "save.db";
  {
    // A town that earns by itself: every city-0 building restored, each with a manager of
    // level 50 (past the level at which managers collect), the tutorial long done.
    auto store = engine::SqliteStore::Open(save);
    for (int id = 0; id < 9; ++id) {
      store->SetInt("BuildingState" + std::to_string(id), 2);
      store->SetInt("IDManager" + std::to_string(id), id);
      store->SetInt("ManagerUnlock" + std::to_string(id), 1);
      store->SetInt("ManagerLevel" + std::to_string(id), 50);
    }
    store->SetInt("NumberPlayGame", 5);
    store->SetString("TotalMoney", "10000");
    store->Flush();
  }
  app::SessionOptions options;
  options.content = FIRETOWN_SOURCE_DIR "/content";
  options.save = save;
  options.manualClock = true;
  options.clockStart = 1700000000;
  app::Session session(options);
  if (!session.Boot()) {
    for (const auto& e : session.errors()) std::fprintf(stderr, "%s\n", e.c_str());
    return 1;
  }
  constexpr float kDt = 1.0f / 60;
  for (int f = 0; f < 120; ++f) session.Frame(kDt);  // past the first frames' set-up
  const long residentStart = ResidentKiB();
  const std::string moneyStart = Money(session);
  const long frames = static_cast<long>(hours * 3600 * 60);
  long peak = residentStart;
  for (long f = 0; f < frames; ++f) {
    if (f % (30 * 60) == 0) session.world().injector().TouchBegin(0, {360, 640});
    if (f % (30 * 60) == 1) session.world().injector().TouchEnd(0, {360, 640});
    session.Frame(kDt);
    if (f % (3600 * 60) == 0) {
      peak = std::max(peak, ResidentKiB());
      std::fprintf(stderr, "hour %ld: resident %ld KiB, journal %ld KiB\n", f / (3600 * 60), ResidentKiB(),
                   SizeKiB(save.string() + "-wal"));
    }
  }
  const long residentEnd = ResidentKiB();
  const std::string moneyEnd = Money(session);
  const long journalOpen = SizeKiB(save.string() + "-wal");
  session.Quit();
  std::string perHour = "?";
  try {
    perHour = game::StringMath::ChiaSoNguyen(game::StringMath::TruSoNguyen(moneyEnd, moneyStart),
                                             std::to_string(std::max(1L, static_cast<long>(hours))));
  } catch (const std::exception& e) {
    perHour = std::string("? (") + e.what() + ")";
  }
  std::printf("soak: %.1f game hours, %ld frames\n", hours, frames);
  std::printf("resident memory: %ld KiB at the start, %ld KiB at the end (peak %ld KiB)\n", residentStart, residentEnd,
              std::max(peak, residentEnd));
  std::printf("save: %ld KiB; journal: %ld KiB while open, %ld KiB after quit\n", SizeKiB(save), journalOpen,
              SizeKiB(save.string() + "-wal"));
  std::printf("money: %s -> %s, %s per game hour\n", moneyStart.c_str(), moneyEnd.c_str(), perHour.c_str());
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return 0;
}
