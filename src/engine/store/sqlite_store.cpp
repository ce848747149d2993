#include "engine/store/sqlite_store.h"

#include <sqlite3.h>

#include <cfloat>
#include <cmath>
#include <limits>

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

SqliteStore::SqliteStore(std::filesystem::path path, sqlite3* db) : path_(std::move(path)), db_(db) {}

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

void CreateEmptySave(const std::filesystem::path& path) {
  const std::filesystem::path side = CreationPath(path);
  std::error_code ignored;
  for (const char* suffix : {"", "-journal"}) std::filesystem::remove(side.string() + suffix, ignored);
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(side.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_exec(db,
                      "PRAGMA synchronous = FULL;"
                      "BEGIN IMMEDIATE;"
                      "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
                      "PRAGMA application_id = 1179932494;"  // kSaveApplicationId
                      "PRAGMA user_version = 1;"             // kSchemaVersion
                      "COMMIT;",
                      nullptr, nullptr, nullptr);
  }
  const std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  sqlite3_close(db);
  if (rc != SQLITE_OK) {
    std::filesystem::remove(side, ignored);
    throw StoreError("cannot create the save '" + path.string() + "': " + message);
  }
  std::error_code error;
  std::filesystem::rename(side, path, error);
  if (error) {
    std::filesystem::remove(side, ignored);
    throw StoreError("cannot create the save '" + path.string() + "': " + error.message());
  }
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::filesystem::path& path, Options options) {
  if (path.empty()) throw StoreError("no save file given: the save path is empty (name a file such as save.db)");
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (std::filesystem::is_directory(status)) {
    throw StoreError("the save '" + path.string() + "' is a folder, not a file: choose a file path for the save");
  }
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    throw StoreError("the save '" + path.string() + "' is not a regular file: choose a file path for the save");
  }
  if (std::filesystem::is_regular_file(status) && std::filesystem::file_size(path, ec) == 0 && !ec) {
    throw DamagedSaveError("the save '" + path.string() +
                           "' is empty (0 bytes): the file was cut off and holds no progress." + kLeftAlone);
  }
  if (path.has_parent_path()) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) {
      throw StoreError("cannot create the save folder '" + path.parent_path().string() + "': " + error.message());
    }
  }
  if (!std::filesystem::exists(status)) CreateEmptySave(path);

  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  if (rc != SQLITE_OK) {
    const std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    throw StoreError("cannot open the save '" + path.string() + "': " + message);
  }
  // From here the store owns the connection, so a throw below closes it.
  std::unique_ptr<SqliteStore> store(new SqliteStore(path, db));
  auto fail = [&store](const std::string& what) { store->Fail(what); };
  sqlite3_extended_result_codes(db, 1);
  // The support tool may read while the game runs; wait for it briefly rather than fail.
  sqlite3_busy_timeout(db, 2000);

  // Identify the file before changing anything in it. SQLite's own words go in brackets; the
  // sentence around them says what it means for the player.
  auto unusable = [&](const std::string& detail) {
    if ((sqlite3_errcode(db) & 0xFF) == SQLITE_NOTADB) {
      throw DamagedSaveError("the file '" + path.string() + "' is not a Firetown save (it is not a database)." +
                             kLeftAlone);
    }
    throw DamagedSaveError("the save '" + path.string() + "' is damaged and cannot be read (" + detail + ")." +
                           kLeftAlone);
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
      unusable("its integrity check failed: " + verdict);
    }
  }
  const std::string tables = query("SELECT count(*) FROM sqlite_master");
  if (tables == "0") {
    // A database with nothing in it (made by another program): not ours to fill in.
    throw StoreError("the file '" + path.string() + "' is an empty SQLite database, not a Firetown save." + kLeftAlone);
  }
  static_assert(kApplicationId == 1179932494 && kSchemaVersion == 1, "keep the schema SQL in step");
  const int applicationId = std::stoi(query("PRAGMA application_id"));
  const int version = std::stoi(query("PRAGMA user_version"));
  if (applicationId != kApplicationId) {
    throw StoreError("the file '" + path.string() + "' is an SQLite database but not a Firetown save." + kLeftAlone);
  }
  if (version > kSchemaVersion) {
    throw StoreError("the save '" + path.string() + "' was written by a newer version of the game (schema " +
                     std::to_string(version) + ", this one reads " + std::to_string(kSchemaVersion) +
                     "): update the game to play on with it");
  }
  if (version < 1) throw StoreError("the save '" + path.string() + "' has no schema version." + kLeftAlone);

  if (QueryText(db, "PRAGMA journal_mode = WAL", fail) != "wal") {
    throw StoreError("the save '" + path.string() + "' cannot be written here (" + sqlite3_errmsg(db) +
                     "): check that its folder is writable");
  }
  Exec(db, options.sync == Sync::Full ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL", fail);
  Exec(db, kJournalLimitSql, fail);
  sqlite3_wal_autocheckpoint(db, kCheckpointPages);

  store->statements_ = std::make_unique<Statements>(Statements{
      Prepare(db, "SELECT type, value FROM kv WHERE key = ?1", fail),
      Prepare(db, "INSERT OR REPLACE INTO kv (key, type, value) VALUES (?1, ?2, ?3)", fail),
      Prepare(db, "DELETE FROM kv WHERE key = ?1", fail),
      Prepare(db, "DELETE FROM kv", fail),
      Prepare(db, "SELECT key, type, value FROM kv ORDER BY key", fail),
  });
  return store;
}

void SqliteStore::Close() {
  if (db_ == nullptr) return;
  ReportDroppedOnClose("the save '" + path_.string() + "'");
  DiscardPending();
  statements_.reset();
  // Move the journal into the file and empty it now: the last connection to close would do
  // the same, but the support tool may still hold one.
  sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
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

void SqliteStore::CopyCommittedTo(const std::filesystem::path& target) {
  sqlite3* source = Db();
  std::filesystem::path temp = target;
  temp += ".part";
  std::error_code ignored;
  std::filesystem::remove(temp, ignored);
  sqlite3* copy = nullptr;
  std::string problem;
  if (sqlite3_open_v2(temp.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    problem = copy ? sqlite3_errmsg(copy) : "out of memory";
  } else if (sqlite3_backup* backup = sqlite3_backup_init(copy, "main", source, "main")) {
    // One step copies every page under one read transaction: a consistent snapshot.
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
  throw StoreError("cannot copy the save '" + path_.string() + "' to '" + target.string() + "': " + problem);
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
  Exec(db, "BEGIN IMMEDIATE", fail);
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
