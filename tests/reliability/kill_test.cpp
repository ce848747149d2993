// The kill test: the game headless on one save, killed with SIGKILL at random moments while a
// script spends, earns, calls trucks and restarts. After each kill the save passes SQLite's
// integrity check, the game starts on it, and nothing read from the file before the kill is
// gone: every key is still there and the launch counter never goes back; what a reader saw
// with the game stopped is there as it was, but for the one commit the stop caught half done.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/store/sqlite_store.h"
#include "reliability/scale.h"
#include "store/temp_dir.h"
#include "support/shell.h"

namespace {

// Starts `firetown sim` on the save with its output dropped; returns the pid.
pid_t StartSim(const std::string& save, const std::string& script, int seed, long clock) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    const std::string seedText = std::to_string(seed), clockText = std::to_string(clock);
    execl(FIRETOWN_BINARY, FIRETOWN_BINARY, "sim", "--save", save.c_str(), "--seed", seedText.c_str(), "--clock",
          clockText.c_str(), "--script", script.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// What another program reading the save sees now: key -> value as text. Empty when the file
// is not there yet or is busy.
std::map<std::string, std::string> ReadCommitted(const std::string& save, bool* whole = nullptr,
                                                 int openFlags = SQLITE_OPEN_READONLY) {
  std::map<std::string, std::string> rows;
  sqlite3* db = nullptr;
  if (whole) *whole = false;
  if (sqlite3_open_v2(save.c_str(), &db, openFlags, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 1000);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &statement, nullptr) == SQLITE_OK) {
      int rc;
      while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        rows[key ? key : ""] = value ? value : "";
      }
      if (whole) *whole = rc == SQLITE_DONE;
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return rows;
}

uint32_t BigEndian32(const unsigned char* at) {
  return (uint32_t{at[0]} << 24) | (uint32_t{at[1]} << 16) | (uint32_t{at[2]} << 8) | uint32_t{at[3]};
}

// Commits whose frames are in the save's journal but not yet in the readers' shared index
// (read while the game is stopped): 1 when the game was stopped inside a commit, after it
// wrote the commit's last frame and before it told the readers. The journal's frames belong
// to its current run when they carry the header's salts; a commit frame records the size of
// the database after it.
int CommitsNotYetSeen(const std::string& save) {
  std::ifstream journal(save + "-wal", std::ios::binary), index(save + "-shm", std::ios::binary);
  unsigned char header[32], indexHeader[48];
  if (!journal.read(reinterpret_cast<char*>(header), sizeof header) ||
      !index.read(reinterpret_cast<char*>(indexHeader), sizeof indexHeader))
    return 0;
  uint32_t seen = 0;  // the index's last valid frame, in the machine's byte order
  std::memcpy(&seen, indexHeader + 16, sizeof seen);
  const uint32_t pageSize = BigEndian32(header + 8);
  if (pageSize < 512 || pageSize > 65536) return 0;
  std::vector<char> page(pageSize);
  int unseen = 0;
  unsigned char frame[24];
  for (uint32_t number = 1; journal.read(reinterpret_cast<char*>(frame), sizeof frame); ++number) {
    if (std::memcmp(frame + 8, header + 16, 8) != 0) break;  // an older run's frames
    const bool commit = BigEndian32(frame + 4) != 0;
    if (!journal.read(page.data(), pageSize)) break;  // a frame cut short counts for nothing
    if (commit && number > seen) ++unseen;
  }
  return unseen;
}

// What the save's files hold as a crash recovery reads them: the file and its journal copied
// (the game is stopped, so they hold still) without the readers' shared index, which the
// recovery rebuilds from the journal. A commit under way at the stop whose last frame is
// already in the journal counts here, as at the next launch, while a reader of the live files
// does not see it yet.
std::map<std::string, std::string> ReadAsRecovered(const std::string& save, const std::filesystem::path& scratch) {
  std::error_code error;
  std::filesystem::remove_all(scratch, error);
  std::filesystem::create_directories(scratch);
  const std::filesystem::path copy = scratch / "save.db";
  std::filesystem::copy_file(save, copy);
  if (std::filesystem::exists(save + "-wal")) std::filesystem::copy_file(save + "-wal", copy.string() + "-wal");
  bool whole = false;
  auto rows = ReadCommitted(copy.string(), &whole, SQLITE_OPEN_READWRITE);
  return whole ? rows : std::map<std::string, std::string>{};
}

// A long script of play: taps over the town and the HUD (fires, calls, upgrades, panels), the
// back key, clock jumps that bring offline income, and restarts.
nlohmann::json PlayScript(std::mt19937& random) {
  nlohmann::json steps = nlohmann::json::array();
  std::uniform_real_distribution<float> x(40, 680), y(40, 1240);
  for (int block = 0; block < 200; ++block) {
    steps.push_back({{"wait", 0.4}});
    for (int tap = 0; tap < 4; ++tap) steps.push_back({{"tap", {x(random), y(random)}}});
    if (block % 3 == 0) steps.push_back({{"key", "back"}});
    if (block % 7 == 0) steps.push_back({{"clock", 900}});
    if (block % 10 == 9) steps.push_back({{"restart", true}});
  }
  return {{"steps", steps}};
}

TEST(KillTest, EveryKillLeavesASoundSaveThatKeepsWhatWasWritten) {
  const int kills = reliability::Count(40, 200);
  TempDir dir;
  const std::string save = (dir.path() / "save.db").string();
  const std::string script = (dir.path() / "play.json").string();
  std::mt19937 random(20261224);
  std::ofstream(script) << PlayScript(random).dump();

  int survived = 0, lost = 0, sawData = 0, compared = 0, valuesCompared = 0, insideACommit = 0;
  long clock = 1700000000;
  for (int i = 0; i < kills; ++i) {
    SCOPED_TRACE("kill " + std::to_string(i + 1));
    clock += 5000;
    const pid_t pid = StartSim(save, script, i + 1, clock);
    ASSERT_GT(pid, 0);
    // Read what is on disk part-way, then kill a little later.
    const int readAt = std::uniform_int_distribution<int>(10, 500)(random);
    const int killAfter = std::uniform_int_distribution<int>(0, 300)(random);
    std::this_thread::sleep_for(std::chrono::milliseconds(readAt));
    const std::map<std::string, std::string> before = ReadCommitted(save);
    std::this_thread::sleep_for(std::chrono::milliseconds(killAfter));
    // Stopped, the game commits nothing more: what a reader sees now is what its finished
    // commits wrote, and after the kill every one of those values must be there as it was
    // (or as the one commit under way at the stop wrote it, when that commit was whole).
    kill(pid, SIGSTOP);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, WUNTRACED), pid);
    bool frozenWhole = false;
    const std::map<std::string, std::string> frozen =
        WIFSTOPPED(status) ? ReadCommitted(save, &frozenWhole) : std::map<std::string, std::string>{};
    // Only a commit the stop caught half told may make the files say more than a reader saw.
    const bool commitUnderWay = frozenWhole && CommitsNotYetSeen(save) == 1;
    const std::map<std::string, std::string> recovered =
        commitUnderWay ? ReadAsRecovered(save, dir.path() / "recovered") : std::map<std::string, std::string>{};
    kill(pid, SIGKILL);
    if (WIFSTOPPED(status)) {
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
    }
    if (!before.empty()) ++sawData;

    bool sound = false;
    std::map<std::string, std::string> after;
    if (std::filesystem::exists(save)) {
      try {
        auto store = engine::SqliteStore::Open(save);  // runs the quick check
        sound = store->IntegrityOk();
      } catch (const engine::StoreError& e) {
        ADD_FAILURE() << "the save does not open after the kill: " << e.what();
      }
      after = ReadCommitted(save);
    } else {
      sound = true;  // killed before the first launch made it: nothing to lose
    }
    int missing = 0;
    for (const auto& [key, value] : before) missing += !after.contains(key);
    if (before.contains("NumberPlayGame") && after.contains("NumberPlayGame") &&
        std::stol(after.at("NumberPlayGame")) < std::stol(before.at("NumberPlayGame")))
      ++missing;
    EXPECT_EQ(missing, 0) << "values read before the kill are gone";
    int differing = 0;
    if (frozenWhole && std::filesystem::exists(save)) {
      ++compared;
      // Each value is what a reader saw at the stop, or what the commit then under way wrote
      // (whole in the journal, so the recovery keeps it): nothing else, and nothing lost.
      auto landedInFlight = [&](const std::string& key, const std::string* value) {
        if (!commitUnderWay) return false;
        auto it = recovered.find(key);
        return value != nullptr ? it != recovered.end() && it->second == *value : it == recovered.end();
      };
      bool landed = false;
      for (const auto& [key, value] : frozen) {
        auto it = after.find(key);
        if (it != after.end() && it->second == value) continue;
        if (landedInFlight(key, it == after.end() ? nullptr : &it->second)) {
          landed = true;
        } else {
          ++differing;
          ADD_FAILURE() << key << " was " << value << " when the game was killed, "
                        << (it == after.end() ? std::string("and is gone") : "and is " + it->second) << " after";
        }
      }
      for (const auto& [key, value] : after) {  // nothing uncommitted may appear either
        if (frozen.contains(key)) continue;
        if (landedInFlight(key, &value)) landed = true;
        else ++differing;
      }
      insideACommit += landed;
      valuesCompared += static_cast<int>(frozen.size());
    }
    EXPECT_EQ(differing, 0) << "the save after the kill is not what its commits wrote";
    missing += differing;
    lost += missing;

    const ShellRun start = Shell(Quote(FIRETOWN_BINARY) + " sim --save " + Quote(save) + " --clock " +
                                 std::to_string(clock + 100));
    EXPECT_EQ(start.status, 0) << "the game does not start on the save\n" << start.output.substr(0, 2000);
    if (sound && missing == 0 && start.status == 0) ++survived;
  }
  EXPECT_GT(sawData, kills / 2) << "most kills must come after the save holds data";
  reliability::Figures("kills", std::to_string(survived) + "/" + std::to_string(kills) + " survived, " +
                                    std::to_string(lost) + " values lost or changed, " + std::to_string(sawData) +
                                    " kills after data was on disk, " + std::to_string(compared) +
                                    " saves compared value by value (" + std::to_string(valuesCompared) + " values), " +
                                    std::to_string(insideACommit) + " stopped inside a commit that then counted whole");
}

}  // namespace
