#include "engine/store/sqlite_store.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cfloat>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/log.h"
#include "engine/store/paths.h"

namespace engine {
namespace {

// Marks the file as this game's save, so a foreign SQLite file is refused, not used.
constexpr int kApplicationId = kSaveApplicationId;

struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Leaves a cached statement ready for its next use however the current use ends.
struct ResetOnExit {
  sqlite3_stmt* statement;
  ~ResetOnExit() {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
};

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

}  // namespace

struct SqliteStore::Statements {
  Statement select;
  Statement upsert;
  Statement erase;
  Statement eraseAll;
  Statement list;
};

// Decodes one row (type code, value) of the kv table. Only this file writes the table, so
// anything else means the row was damaged or written by hand.
SavedStore::CommittedRead SqliteStore::DecodeRow(sqlite3_stmt* statement, int typeColumn, int valueColumn) {
  using Status = SavedStore::CommittedRead::Status;
  const int storage = sqlite3_column_type(statement, valueColumn);
  const sqlite3_int64 typeCode = sqlite3_column_int64(statement, typeColumn);
  auto unreadable = [](std::string problem) {
    return SavedStore::CommittedRead{Status::Unreadable, {}, std::move(problem)};
  };
  if (sqlite3_column_type(statement, typeColumn) != SQLITE_INTEGER) return unreadable("no type recorded");
  switch (typeCode) {
    case static_cast<int>(ValueType::Int): {
      if (storage != SQLITE_INTEGER) return unreadable("an int row without an integer");
      const sqlite3_int64 value = sqlite3_column_int64(statement, valueColumn);
      if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
        return unreadable("an int out of 32-bit range");
      }
      return {Status::Present, StoredValue(static_cast<int32_t>(value)), {}};
    }
    case static_cast<int>(ValueType::Float): {
      if (storage != SQLITE_FLOAT) return unreadable("a float row without a real number");
      const double value = sqlite3_column_double(statement, valueColumn);
      if (std::isfinite(value) && std::fabs(value) > FLT_MAX) return unreadable("a float out of range");
      return {Status::Present, StoredValue(static_cast<float>(value)), {}};
    }
    case static_cast<int>(ValueType::String):
      if (storage != SQLITE_TEXT) return unreadable("a string row without text");
      return {Status::Present, StoredValue(ColumnText(statement, valueColumn)), {}};
    default:
      return unreadable("unknown type code " + std::to_string(typeCode));
  }
}

SqliteStore::SqliteStore(std::filesystem::path path, sqlite3* db)
    : path_(std::move(path)), journalPath_(path_.string() + "-wal"), db_(db) {}

SqliteStore::~SqliteStore() { Close(); }

sqlite3* SqliteStore::Db() const {
  if (db_ == nullptr) throw StoreError("the save '" + path_.string() + "' is closed");
  return db_;
}

void SqliteStore::Fail(const std::string& what) const {
  const std::string message = what + " '" + path_.string() + "': " + (db_ ? sqlite3_errmsg(db_) : "not open");
  const int code = db_ ? (sqlite3_errcode(db_) & 0xFF) : SQLITE_OK;
  if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT) throw DamagedSaveError(message);
  throw StoreError(message);
}

namespace {

// Runs SQL that returns no rows we need; throws through `fail` with SQLite's message.
template <typename FailFn>
void Exec(sqlite3* db, const char* sql, FailFn fail) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail(std::string("cannot run ") + sql + " on");
}

template <typename FailFn>
Statement Prepare(sqlite3* db, const char* sql, FailFn fail) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
    fail(std::string("cannot prepare ") + sql + " for");
  }
  return Statement(statement);
}

// The first column of the first row as text ("" when there is no row).
template <typename FailFn>
std::string QueryText(sqlite3* db, const char* sql, FailFn fail) {
  Statement statement = Prepare(db, sql, fail);
  const int rc = sqlite3_step(statement.get());
  if (rc == SQLITE_ROW) return ColumnText(statement.get(), 0);
  if (rc != SQLITE_DONE) fail(std::string("cannot run ") + sql + " on");
  return {};
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::filesystem::path& path) { return Open(path, Options{}); }

namespace {

// What the player can do about a save the game cannot use; the file itself is never touched.
constexpr const char* kLeftAlone =
    " The file is left as it is: move it away (or delete it) to start a new game with this path.";

// The journal stays small: checkpoint every 64 pages (256 KiB) and cut the journal back to
// that size after each reset, instead of SQLite's 4 MiB default, which it keeps.
constexpr int kCheckpointPages = 64;
constexpr const char* kJournalLimitSql = "PRAGMA journal_size_limit = 262144";

// A first launch builds the empty save under a side name and renames it into place, so a
// kill during creation never leaves a half-made (or zero-byte) file at the save's path: an
// empty file there is damage, not a new game.
std::filesystem::path CreationPath(const std::filesystem::path& path) { return path.string() + ".new"; }

// Syncs a file or a folder by path; false when it cannot be opened or synced.
bool SyncPath(const std::filesystem::path& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// The side file needs no journal of its own: until the rename it is nobody's save, and a
// kill leaves only a ".new" that the next launch removes. So it is written without syncs,
// in WAL mode already (the open then has nothing to change in the header), synced once
// whole, renamed into place, and the folder synced so the name survives too: two syncs.
void CreateEmptySave(const std::filesystem::path& path) {
  const std::filesystem::path side = CreationPath(path);
  std::error_code ignored;
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) std::filesystem::remove(side.string() + suffix, ignored);
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(side.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_exec(db,
                      "PRAGMA synchronous = OFF;"
                      "PRAGMA journal_mode = OFF;"
                      "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
                      "PRAGMA application_id = 1179932494;"  // kSaveApplicationId
                      "PRAGMA user_version = 1;"             // kSchemaVersion
                      "PRAGMA journal_mode = WAL;",
                      nullptr, nullptr, nullptr);
  }
  const std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  sqlite3_close(db);
  auto fail = [&](const std::string& why) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) std::filesystem::remove(side.string() + suffix, ignored);
    throw StoreError("cannot create the save '" + path.string() + "': " + why);
  };
  if (rc != SQLITE_OK) fail(message);
  if (!SyncPath(side, O_RDONLY)) fail(std::strerror(errno));
  std::error_code error;
  std::filesystem::rename(side, path, error);
  if (error) fail(error.message());
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  SyncPath(folder, O_RDONLY | O_DIRECTORY);  // a folder that cannot be synced still holds the file
}

}  // namespace

namespace {
constexpr const char* kRestartJournalSql = "BEGIN IMMEDIATE; PRAGMA user_version = 1; COMMIT;";  // kSchemaVersion

// An empty (or missing) journal: the next commit starts it, and syncs its header.
bool JournalFileIsEmpty(const char* journalPath) {
  struct stat journal {};
  return ::stat(journalPath, &journal) != 0 || journal.st_size == 0;
}
bool JournalIsEmpty(const std::filesystem::path& save) { return JournalFileIsEmpty((save.string() + "-wal").c_str()); }
}  // namespace

// Moves the journal into the save off the frame thread. A commit that leaves the journal at
// kCheckpointPages or more wakes it, and it checkpoints through a connection of its own; a
// passive checkpoint never holds up the game's commits, and its syncs are made here.
class SqliteStore::Checkpointer {
 public:
  explicit Checkpointer(std::filesystem::path path) : path_(std::move(path)), thread_([this] { Run(); }) {}
  ~Checkpointer() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  void Request() {
    {
      std::lock_guard lock(mutex_);
      wanted_ = true;
    }
    wake_.notify_one();
  }
  int64_t done() const { return done_; }
  // Keeps the worker away from the journal while the owner's connection checkpoints.
  std::unique_lock<std::mutex> Hold() { return std::unique_lock(journal_); }
  // What went wrong on the worker since the last call (the log is the frame thread's).
  std::string TakeProblem() {
    std::lock_guard lock(mutex_);
    return std::exchange(problem_, {});
  }

 private:
  void Report(std::string problem) {
    std::lock_guard lock(mutex_);
    problem_ = std::move(problem);
  }
  void Run() {
    sqlite3* db = nullptr;
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || wanted_; });
      if (stop_) break;
      wanted_ = false;
      lock.unlock();
      if (db == nullptr) {
        if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
          // Only the game's own connection may end the journal at its close.
          sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
          sqlite3_busy_timeout(db, 2000);
          sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
          sqlite3_exec(db, kJournalLimitSql, nullptr, nullptr, nullptr);
        } else {
          Report("cannot open the save '" + path_.string() + "' to checkpoint it: " + sqlite3_errmsg(db));
          sqlite3_close_v2(db);
          db = nullptr;
        }
      }
      if (db != nullptr) {
        std::lock_guard journal(journal_);
        // Everything is moved into the file and the journal cut back to nothing; then this
        // connection makes the first commit of the new journal (one page, the same schema
        // number), which syncs the journal's header. Both would otherwise fall to the game's
        // next frame. The game's commit meanwhile does not wait: it is made a frame later.
        // Without waiting: a checkpoint that waited for the game's commits would hold the
        // checkpoint lock all that while, and the journal would grow meanwhile.
        sqlite3_busy_timeout(db, 0);
        const int rc = JournalIsEmpty(path_) ? SQLITE_OK
                                             : sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE,
                                                                         nullptr, nullptr);
        sqlite3_busy_timeout(db, 2000);
        if (rc == SQLITE_OK) {
          sqlite3_exec(db, kRestartJournalSql, nullptr, nullptr, nullptr);
        } else if ((rc & 0xFF) != SQLITE_BUSY) {
          Report("the checkpoint of the save '" + path_.string() + "' failed (the journal keeps the changes): " +
                 sqlite3_errmsg(db));
        }
        ++done_;
      }
      lock.lock();
    }
    lock.unlock();
    if (db != nullptr) sqlite3_close_v2(db);
  }

  std::filesystem::path path_;
  std::mutex mutex_;
  std::mutex journal_;
  std::condition_variable wake_;
  bool wanted_ = false;
  bool stop_ = false;
  std::string problem_;
  std::atomic<int64_t> done_{0};
  std::thread thread_;  // last: it starts once everything above is ready
};

namespace {

// Copies every page of `source` to a new file at `target` through SQLite's online backup,
// under one read transaction (a consistent snapshot), via a temporary renamed into place.
void CopyDatabase(sqlite3* source, const std::filesystem::path& sourcePath, const std::filesystem::path& target) {
  std::filesystem::path temp = target;
  temp += ".part";
  std::error_code ignored;
  std::filesystem::remove(temp, ignored);
  sqlite3* copy = nullptr;
  std::string problem;
  if (sqlite3_open_v2(temp.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    problem = copy ? sqlite3_errmsg(copy) : "out of memory";
  } else if (sqlite3_backup* backup = sqlite3_backup_init(copy, "main", source, "main")) {
    const int rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) problem = sqlite3_errstr(rc);
  } else {
    problem = sqlite3_errmsg(copy);
  }
  sqlite3_close_v2(copy);
  if (problem.empty()) {
    std::error_code ec;
    std::filesystem::rename(temp, target, ec);
    if (!ec) return;
    problem = ec.message();
  }
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) std::filesystem::remove(temp.string() + suffix, ignored);
  throw StoreError("cannot copy the save '" + sourcePath.string() + "' to '" + target.string() + "': " + problem);
}

// What the player reads when the disk, not the file, is the trouble: nothing is damaged and
// nothing is offered that would move the save.
std::string NotNow(const std::filesystem::path& path, const std::string& doing, const std::string& why) {
  return "the save '" + path.string() + "' cannot be " + doing + " now (" + why +
         "). The file is left as it is: free some space on the disk or make its folder writable, then start the "
         "game again";
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::filesystem::path& path, Options options) {
  CheckSavePath(path);
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (std::filesystem::is_regular_file(status) && std::filesystem::file_size(path, ec) == 0 && !ec) {
    throw DamagedSaveError("the save '" + path.string() +
                           "' is empty (0 bytes): the file was cut off and holds no progress." + kLeftAlone);
  }
  if (options.readOnly) {
    if (!std::filesystem::exists(status)) throw StoreError("there is no save at '" + path.string() + "'");
  } else {
    if (path.has_parent_path()) {
      std::error_code error;
      std::filesystem::create_directories(path.parent_path(), error);
      if (error) {
        throw StoreError("cannot create the save folder '" + path.parent_path().string() + "': " + error.message());
      }
    }
    if (!std::filesystem::exists(status)) CreateEmptySave(path);
  }

  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &db, options.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE,
                                 nullptr);
  if (rc != SQLITE_OK) {
    const std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    throw StoreError(NotNow(path, "opened", message));
  }
  // Nothing may end the journal of a file this open refuses: only a store that opened whole
  // checkpoints at its close (see Close).
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // From here the store owns the connection, so a throw below closes it.
  std::unique_ptr<SqliteStore> store(new SqliteStore(path, db));
  store->readOnly_ = options.readOnly;
  auto fail = [&store](const std::string& what) { store->Fail(what); };
  sqlite3_extended_result_codes(db, 1);
  // The support tool may read while the game runs; wait for it briefly rather than fail.
  sqlite3_busy_timeout(db, 2000);
  if (!options.readOnly && sqlite3_db_readonly(db, "main") == 1) {
    throw StoreError(NotNow(path, "written", "the file or its folder is read-only"));
  }

  // Identify the file before changing anything in it. Only a file SQLite finds corrupt or
  // not a database, or one that fails its integrity check, is damaged; a query that fails
  // for the disk's sake (full, read-only, an I/O error, a file-size limit) is a bad moment,
  // and the file must not be treated as lost over it.
  auto unusable = [&](const std::string& detail) {
    const int code = sqlite3_errcode(db) & 0xFF;
    if (code == SQLITE_NOTADB) {
      throw DamagedSaveError("the file '" + path.string() + "' is not a Firetown save (it is not a database)." +
                             kLeftAlone);
    }
    if (code == SQLITE_CORRUPT) {
      throw DamagedSaveError("the save '" + path.string() + "' is damaged and cannot be read (" + detail + ")." +
                             kLeftAlone);
    }
    throw StoreError(NotNow(path, "read", detail));
  };
  auto query = [&](const char* sql) {
    try {
      return QueryText(db, sql, fail);
    } catch (const StoreError&) {
      unusable(sqlite3_errmsg(db));
    }
    return std::string();
  };
  if (options.verifyOnOpen) {
    std::string verdict = query("PRAGMA quick_check");
    if (verdict != "ok") {
      // "*** in database main ***\nPage 2: btreeInitPage() returns error code 11"
      if (size_t header = verdict.find("***\n"); verdict.starts_with("***") && header != std::string::npos)
        verdict.erase(0, header + 4);
      for (char& c : verdict)
        if (c == '\n') c = ' ';
      throw DamagedSaveError("the save '" + path.string() + "' is damaged and cannot be read (its integrity check failed: " +
                             verdict + ")." + kLeftAlone);
    }
  }
  static_assert(kApplicationId == 1179932494 && kSchemaVersion == 1, "keep the schema SQL in step");
  const int applicationId = std::stoi(query("PRAGMA application_id"));
  if (applicationId != kApplicationId) {
    if (query("SELECT count(*) FROM sqlite_master") == "0") {
      // A database with nothing in it (made by another program): not ours to fill in.
      throw StoreError("the file '" + path.string() + "' is an empty SQLite database, not a Firetown save." +
                       kLeftAlone);
    }
    throw StoreError("the file '" + path.string() + "' is an SQLite database but not a Firetown save." + kLeftAlone);
  }
  const int version = std::stoi(query("PRAGMA user_version"));
  if (version > kSchemaVersion) {
    throw StoreError("the save '" + path.string() + "' was written by a newer version of the game (schema " +
                     std::to_string(version) + ", this one reads " + std::to_string(kSchemaVersion) +
                     "): update the game to play on with it");
  }
  // The game's own file whose table is gone or was rebuilt in another shape is a damaged
  // save: its backups are offered as for any other.
  auto damagedTable = [&](const std::string& what) {
    throw DamagedSaveError("the save '" + path.string() + "' is damaged and cannot be read (" + what + ")." + kLeftAlone);
  };
  if (version < 1) damagedTable("it has no schema version");
  const std::string columns =
      query("SELECT group_concat(name || ':' || type || ':' || pk, ',') FROM pragma_table_info('kv')");
  if (columns.empty()) damagedTable("its table of saved values is missing");
  if (columns != "key:TEXT:1,type:INTEGER:0,value::0") damagedTable("its table of saved values has another shape");

  if (!options.readOnly) {
    if (QueryText(db, "PRAGMA journal_mode = WAL", fail) != "wal") {
      throw StoreError(NotNow(path, "written", sqlite3_errmsg(db)));
    }
    Exec(db, options.sync == Sync::Full ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL", fail);
    Exec(db, kJournalLimitSql, fail);
  }
  auto prepare = [&](const char* sql) {
    try {
      return Prepare(db, sql, fail);
    } catch (const StoreError& e) {
      damagedTable(std::string("its table of saved values cannot be used: ") + sqlite3_errmsg(db));
    }
    return Statement();
  };
  store->statements_ = std::make_unique<Statements>(Statements{
      prepare("SELECT type, value FROM kv WHERE key = ?1"),
      prepare("INSERT OR REPLACE INTO kv (key, type, value) VALUES (?1, ?2, ?3)"),
      prepare("DELETE FROM kv WHERE key = ?1"),
      prepare("DELETE FROM kv"),
      prepare("SELECT key, type, value FROM kv ORDER BY key"),
  });
  if (!options.readOnly) {
    // The first commit into an empty journal syncs its header: made here, at the launch, it
    // is not the game's first frame's.
    if (JournalIsEmpty(path)) {
      if (sqlite3_exec(db, kRestartJournalSql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        throw StoreError(NotNow(path, "written", sqlite3_errmsg(db)));
      }
    }
    // No checkpoint on the frame thread: the journal is moved into the file by a worker.
    store->checkpointer_ = std::make_unique<Checkpointer>(path);
    sqlite3_wal_hook(db, &SqliteStore::OnWalCommit, store.get());
  }
  store->ready_ = true;
  return store;
}

int SqliteStore::OnWalCommit(void* self, sqlite3* db, const char*, int pages) {
  auto* store = static_cast<SqliteStore*>(self);
  if (!store->checkpointer_) return SQLITE_OK;
  if (std::string problem = store->checkpointer_->TakeProblem(); !problem.empty()) Log::Warning(problem);
  if (pages >= kCheckpointPages) store->checkpointer_->Request();
  // Commits in a burst (a tool, a test; never the game's one a frame) can outrun the worker,
  // and a journal that is never wholly moved is never started again: past twice the size,
  // this connection moves it and cuts it back itself before its next commit (not here: a
  // connection still in its commit cannot cut the journal), so it stays bounded whatever the
  // pace.
  if (pages >= 2 * kCheckpointPages) store->journalOverdue_ = true;
  return SQLITE_OK;
}

int64_t SqliteStore::checkpoints() const { return checkpointer_ ? checkpointer_->done() : 0; }

void SqliteStore::Close() {
  if (db_ == nullptr) return;
  ReportDroppedOnClose("the save '" + path_.string() + "'");
  DiscardPending();
  statements_.reset();
  checkpointer_.reset();  // its connection closes first
  if (ready_ && !readOnly_) {
    // Move the journal into the file and empty it now: the last connection to close would do
    // the same, but the support tool may still hold one.
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  }
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool SqliteStore::IntegrityOk() {
  Statement statement = Prepare(Db(), "PRAGMA integrity_check", [this](const std::string& what) { Fail(what); });
  std::string verdict;
  int rc = sqlite3_step(statement.get());
  if (rc == SQLITE_ROW) verdict = ColumnText(statement.get(), 0);
  if (rc == SQLITE_ROW && verdict == "ok" && sqlite3_step(statement.get()) == SQLITE_DONE) return true;
  if (verdict.empty()) verdict = sqlite3_errmsg(db_);
  Log::Warning("integrity check of the save '" + path_.string() + "' failed: " + verdict);
  return false;
}

void SqliteStore::CopyCommittedTo(const std::filesystem::path& target) { CopyDatabase(Db(), path_, target); }

std::function<void(const std::filesystem::path&)> SqliteStore::BackgroundCopier() {
  Db();
  // A connection of its own, read-only, on the thread that copies: the game's connection
  // stays with the game.
  return [source = path_](const std::filesystem::path& target) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(source.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      const std::string message = db ? sqlite3_errmsg(db) : "out of memory";
      sqlite3_close_v2(db);
      throw StoreError("cannot copy the save '" + source.string() + "' to '" + target.string() + "': " + message);
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db, 2000);
    try {
      CopyDatabase(db, source, target);
    } catch (...) {
      sqlite3_close_v2(db);
      throw;
    }
    sqlite3_close_v2(db);
  };
}

SavedStore::CommittedRead SqliteStore::ReadCommitted(std::string_view key) {
  Db();  // throws when closed
  sqlite3_stmt* select = statements_->select.get();
  ResetOnExit reset{select};
  sqlite3_bind_text64(select, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  const int rc = sqlite3_step(select);
  if (rc == SQLITE_DONE) return {};
  if (rc != SQLITE_ROW) Fail("cannot read '" + std::string(key) + "' from the save");
  return DecodeRow(select, 0, 1);
}

std::vector<std::pair<std::string, SavedStore::CommittedRead>> SqliteStore::ListCommitted() {
  Db();
  sqlite3_stmt* list = statements_->list.get();
  ResetOnExit reset{list};
  std::vector<std::pair<std::string, CommittedRead>> rows;
  int rc;
  while ((rc = sqlite3_step(list)) == SQLITE_ROW) rows.emplace_back(ColumnText(list, 0), DecodeRow(list, 1, 2));
  if (rc != SQLITE_DONE) Fail("cannot list the save");
  return rows;
}

void SqliteStore::Commit(const Batch& batch) {
  sqlite3* db = Db();
  auto fail = [this](const std::string& what) { Fail(what); };
  auto step = [this](sqlite3_stmt* statement, const std::string& key) {
    if (sqlite3_step(statement) != SQLITE_DONE) Fail("cannot write '" + key + "' to the save");
  };
  if (journalOverdue_) {
    journalOverdue_ = false;
    std::unique_lock worker = checkpointer_ ? checkpointer_->Hold() : std::unique_lock<std::mutex>();
    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  }
  if (batch.mayDefer && checkpointer_ && JournalFileIsEmpty(journalPath_.c_str())) {
    // The worker starts the new journal (and pays its sync); this commit follows a frame later.
    checkpointer_->Request();
    throw StoreBusyError("the journal is being started again");
  }
  if (batch.mayDefer) {
    // A frame's commit does not wait for the worker's moment with the journal.
    sqlite3_busy_timeout(db, 0);
    const int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(db, 2000);
    if ((rc & 0xFF) == SQLITE_BUSY) throw StoreBusyError("the save is busy for a moment");
    if (rc != SQLITE_OK) fail("cannot run BEGIN IMMEDIATE on");
  } else {
    Exec(db, "BEGIN IMMEDIATE", fail);
  }
  try {
    if (batch.clearAll) {
      ResetOnExit reset{statements_->eraseAll.get()};
      step(statements_->eraseAll.get(), "every key");
    }
    for (const auto& [key, change] : batch.changes) {
      sqlite3_stmt* statement = change ? statements_->upsert.get() : statements_->erase.get();
      ResetOnExit reset{statement};
      sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
      if (change) {
        sqlite3_bind_int(statement, 2, static_cast<int>(TypeOf(*change)));
        if (const auto* i = std::get_if<int32_t>(&*change)) sqlite3_bind_int(statement, 3, *i);
        if (const auto* f = std::get_if<float>(&*change)) sqlite3_bind_double(statement, 3, *f);
        if (const auto* s = std::get_if<std::string>(&*change)) {
          sqlite3_bind_text64(statement, 3, s->data(), s->size(), SQLITE_STATIC, SQLITE_UTF8);
        }
      }
      step(statement, key);
    }
    Exec(db, "COMMIT", fail);
  } catch (...) {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
  if (batch.clearAll) {
    // A reset is followed by a quit; move it into the main file now so it survives a power
    // loss too, not only a crash.
    if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr) != SQLITE_OK) {
      Log::Warning("the reset of the save '" + path_.string() + "' is committed but not yet checkpointed: " +
                   sqlite3_errmsg(db));
    }
  }
}

}  // namespace engine
