// What only the SQLite file can show: durability across a killed process, refusing files it
// cannot read, and rows it cannot decode.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>

#include "engine/log.h"
#include "engine/store/sqlite_store.h"
#include "store/temp_dir.h"
#include "support/read_file.h"
#include "support/run_sql.h"

namespace engine {
namespace {

// Runs `body` in a child process that signals the parent through a pipe once it is ready to
// be killed. Returns the child's pid after the handshake.
template <typename Body>
pid_t StartChild(Body body) {
  // The child writes one byte to fds[1] and the parent waits for it on fds[0]; each side closes
  // the end it does not use.
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    try {
      body([&] {
        const char ready = 'r';
        // _exit ends the child at once, without the exit handlers and buffered output it inherited
        // from the test runner. Each failure has its own code, so the status tells where the child
        // stopped.
        if (write(fds[1], &ready, 1) != 1) _exit(3);
      });
    } catch (...) {
      // An exception must not leave this function in the child, or a second copy of the test
      // runner would carry on from here.
      _exit(2);
    }
    _exit(4);  // the body is meant to be killed, never to return
  }
  // Needed before the read: end-of-file arrives only when every write end is closed, so with this
  // one open the parent would wait forever for a child that died early.
  close(fds[1]);
  char ready = 0;
  // Blocks until the byte arrives; if the child ends first, read returns 0 and the handshake
  // counts as failed.
  const bool handshake = read(fds[0], &ready, 1) == 1;
  close(fds[0]);
  if (!handshake) {
    // Collects the dead child so that it does not stay behind as a zombie.
    waitpid(pid, nullptr, 0);
    throw std::runtime_error("the child died before its handshake");
  }
  return pid;
}

// Waits for the child and checks that the signal ended it, not one of its own exits. The status is
// the raw value from waitpid, so _exit(5) shows as 1280. A failed ASSERT returns from this helper
// only, and the calling test goes on.
void ExpectKilled(pid_t pid) {
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child exit status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
}

TEST(SqliteStore, AKilledProcessKeepsWhatItFlushedAndLosesTheRest) {
  TempDir dir;
  const auto file = dir.path() / "save.db";
  const pid_t pid = StartChild([&](auto ready) {
    auto store = SqliteStore::Open(file);
    store->SetString("TotalMoney", "1500");  // A
    if (!store->Flush()) _exit(5);
    store->SetString("QuestCity00Current", "7");  // B, never flushed
    ready();
    // SIGKILL cannot be caught, so no destructor runs and the store never gets to close its file.
    raise(SIGKILL);
  });
  ExpectKilled(pid);

  auto store = SqliteStore::Open(file);
  EXPECT_EQ(store->GetString("TotalMoney", ""), "1500");
  EXPECT_FALSE(store->HasKey("QuestCity00Current"));
  EXPECT_TRUE(store->IntegrityOk());
}

TEST(SqliteStore, AFlushIsAllOrNothingWhenTheProcessIsKilledDuringFlushes) {
  constexpr int kKeys = 200;
  for (int round = 0; round < 3; ++round) {
    TempDir dir;
    const auto file = dir.path() / "save.db";
    const pid_t pid = StartChild([&](auto ready) {
      auto store = SqliteStore::Open(file);
      // Each round writes its own number to all 200 keys, so a flush that landed in part would
      // show up as a mix of two numbers.
      for (int32_t flush = 1;; ++flush) {
        for (int k = 0; k < kKeys; ++k) store->SetInt("BuildingLevel" + std::to_string(k), flush);
        if (!store->Flush()) _exit(5);
        // Signals only after the first commit, which is why the parent can expect a value of at
        // least 1.
        if (flush == 1) ready();
      }
    });
    // The waits are 10, 35 and 60 milliseconds.
    usleep(10000 + 25000 * round);  // let it die at a different point of a flush each round
    kill(pid, SIGKILL);
    ExpectKilled(pid);

    auto store = SqliteStore::Open(file);
    EXPECT_TRUE(store->IntegrityOk());
    const int32_t first = store->GetInt("BuildingLevel0", 0);
    EXPECT_GE(first, 1);
    int mismatches = 0;
    // A missing key answers 0 and so counts as a mismatch too, because first is at least 1.
    for (int k = 0; k < kKeys; ++k) mismatches += store->GetInt("BuildingLevel" + std::to_string(k), 0) != first;
    EXPECT_EQ(mismatches, 0) << "a flush reached the disk in part (round " << round << ")";
  }
}

TEST(SqliteStore, OpenCreatesMissingFoldersAndReopensTheSameFile) {
  TempDir dir;
  // Neither a nor b exists yet.
  const auto file = dir.path() / "a" / "b" / "save.db";
  {
    auto store = SqliteStore::Open(file);
    store->SetInt("TotalWheel", 4);
    ASSERT_TRUE(store->Flush());
  }
  EXPECT_EQ(SqliteStore::Open(file)->GetInt("TotalWheel", 0), 4);
}

TEST(SqliteStore, AFileItCannotReadIsRefusedAndLeftUntouched) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The last case starts with the genuine 16-byte SQLite signature, so checking the signature
  // alone would let it through. The explicit length keeps the signature's closing zero byte, which
  // a plain C string would lose.
  const Case cases[] = {
      {"text.db", "this is the player's save, honestly\n"},
      {"zeros.db", std::string(8192, '\0')},
      {"torn.db", std::string("SQLite format 3\0", 16) + std::string(4000, '\x5a')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = dir.path() / c.name;
    std::ofstream(file, std::ios::binary) << c.bytes;
    try {
      SqliteStore::Open(file);
      ADD_FAILURE() << "opened a file that is not a save";
    } catch (const StoreError& error) {
      // The message must name the file, so that whoever reads it knows which save was refused.
      EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
    }
    EXPECT_EQ(ReadFile(file), c.bytes);
  }
}

TEST(SqliteStore, TheJournalStaysSmallWhileOpenAndIsEmptiedAtClose) {
  // The game flushes after every change of money: thousands of small commits an hour.
  TempDir dir;
  const auto file = dir.path() / "save.db";
  // SQLite keeps its write-ahead log beside the database under this name.
  const auto journal = dir.path() / "save.db-wal";
  auto store = SqliteStore::Open(file);
  uintmax_t largest = 0;
  for (int i = 0; i < 3000; ++i) {
    store->SetString("TotalMoney", std::to_string(1000000 + i));
    store->SetInt("TotalWheel", i);
    ASSERT_TRUE(store->Flush());
    // Sampled every hundredth flush. file_size throws if the journal is missing, so this also
    // requires that it exists while the store is open.
    if (i % 100 == 0) largest = std::max(largest, std::filesystem::file_size(journal));
  }
  EXPECT_LT(largest, 600u * 1024) << "the journal must not grow to SQLite's 4 MiB default";
  store->Close();
  // SQLite may delete the log or leave it empty when the last connection closes; both are
  // accepted.
  EXPECT_TRUE(!std::filesystem::exists(journal) || std::filesystem::file_size(journal) == 0);
  EXPECT_EQ(SqliteStore::Open(file)->GetInt("TotalWheel", 0), 2999);
}

TEST(SqliteStore, AnUndecodableRowAnswersTheDefaultWithOneWarning) {
  // SQLite keeps a NaN as NULL, so this float row cannot be read back.
  TempDir dir;
  const auto file = dir.path() / "save.db";
  {
    auto store = SqliteStore::Open(file);
    store->SetFloat("ValueZoomCamera", std::nanf(""));
    store->SetFloat("PointXLevelMap0", 3.0f);
    ASSERT_TRUE(store->Flush());
  }
  auto store = SqliteStore::Open(file);
  // Starts after the open, so only warnings from the reads below are counted.
  LogCapture log;
  EXPECT_EQ(store->GetFloat("ValueZoomCamera", 0.25f), 0.25f);
  ASSERT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_NE(log.lines()[0].text.find("'ValueZoomCamera' is unreadable"), std::string::npos) << log.lines()[0].text;
  // The support tool still lists the rest and can delete the bad row.
  ASSERT_EQ(store->List().size(), 1u);
  store->DeleteKey("ValueZoomCamera");
  ASSERT_TRUE(store->Flush());
  EXPECT_FALSE(store->HasKey("ValueZoomCamera"));
}

TEST(SqliteStore, AClosedStoreRefusesToReadTheDisk) {
  TempDir dir;
  auto store = SqliteStore::Open(dir.path() / "save.db");
  store->SetInt("TotalWheel", 1);
  store->Close();
  EXPECT_FALSE(store->IsOpen());
  // Throwing matters because an answer of 0 would look just like an absent key.
  EXPECT_THROW(store->GetInt("TotalWheel", 0), StoreError);
  // A write only changes the pending set, so it is accepted even now; the Flush below is what
  // reports the failure.
  store->SetInt("TotalWheel", 2);
  LogCapture log;
  EXPECT_FALSE(store->Flush()) << "a flush that cannot reach the disk must say so";
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(store->IsDirty("TotalWheel"));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A frame's flushes make one commit at its end, of what they gathered: a write after the
// frame's last flush stays pending, and a kill before the end keeps the frame's writes out
// of the file (it holds the last commit whole).
TEST(SqliteStore, AFramesFlushesAreOneCommitAtItsEnd) {
  TempDir dir;
  const auto file = dir.path() / "save.db";
  auto store = SqliteStore::Open(file);
  const int64_t before = store->commitCount();
  store->BeginFrame();
  store->SetString("TotalMoney", "100");
  EXPECT_TRUE(store->Flush());
  store->SetInt("TotalWheel", 3);
  EXPECT_TRUE(store->Flush());
  store->SetInt("NumberPlayGame", 9);  // after the last flush
  EXPECT_EQ(store->commitCount(), before) << "no commit inside the frame";
  EXPECT_EQ(SqliteStore::Open(file, {.verifyOnOpen = true, .readOnly = true})->GetInt("TotalWheel", 0), 0);
  EXPECT_TRUE(store->EndFrame());
  EXPECT_EQ(store->commitCount(), before + 1);
  auto reader = SqliteStore::Open(file, {.verifyOnOpen = true, .readOnly = true});
  EXPECT_EQ(reader->GetString("TotalMoney", ""), "100");
  EXPECT_EQ(reader->GetInt("TotalWheel", 0), 3);
  EXPECT_EQ(reader->GetInt("NumberPlayGame", 0), 0);
  EXPECT_TRUE(store->IsDirty("NumberPlayGame"));
  EXPECT_FALSE(store->IsDirty("TotalWheel"));
}

// Reading opens change nothing: not the file, not a journal beside it, whatever they find.
TEST(SqliteStore, AReadOnlyOpenLeavesTheFileAndItsJournalAlone) {
  TempDir dir;
  const auto file = dir.path() / "save.db";
  {
    auto store = SqliteStore::Open(file);
    store->SetInt("TotalWheel", 1);
    ASSERT_TRUE(store->Flush());
  }
  // A journal someone left beside it (copied from a running game, say).
  RunSql(file, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;");
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0; UPDATE kv SET value = 2 WHERE key = 'TotalWheel';", nullptr, nullptr,
                 nullptr);
    int keep = 1;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &keep);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(db);
  }
  const auto wal = dir.path() / "save.db-wal";
  ASSERT_TRUE(std::filesystem::exists(wal));
  const auto saveBytes = std::filesystem::file_size(file);
  const auto walBytes = std::filesystem::file_size(wal);
  {
    auto reader = SqliteStore::Open(file, {.verifyOnOpen = true, .readOnly = true});
    EXPECT_EQ(reader->GetInt("TotalWheel", 0), 2);
  }
  EXPECT_EQ(std::filesystem::file_size(file), saveBytes);
  ASSERT_TRUE(std::filesystem::exists(wal));
  EXPECT_EQ(std::filesystem::file_size(wal), walBytes);
}

// The game's own file with its table dropped is damaged (its backups are offered), not a
// foreign database; a link to nowhere is refused, naming the missing target.
TEST(SqliteStore, ADroppedTableIsDamageAndADanglingLinkIsRefused) {
  TempDir dir;
  const auto file = dir.path() / "save.db";
  SqliteStore::Open(file)->Close();
  RunSql(file, "DROP TABLE kv;");
  EXPECT_THROW(SqliteStore::Open(file), DamagedSaveError);
  const auto link = dir.path() / "link.db";
  std::filesystem::create_symlink(dir.path() / "gone.db", link);
  try {
    SqliteStore::Open(link);
    FAIL() << "a dangling link opened";
  } catch (const StoreError& e) {
    EXPECT_NE(std::string(e.what()).find("gone.db', which does not exist"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "gone.db"));
}

}  // namespace
}  // namespace engine
