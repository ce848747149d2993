#pragma once
// The native saved-state store: one SQLite file, one table, WAL journal, one transaction per
// flush.
//
// Durability. Each flush is one transaction, so after a crash the file holds exactly the
// flushes that returned, never part of one, and is never corrupt. With the default
// Sync::Normal a flush survives the process being killed at any moment; a power loss or OS
// crash may roll back the last few flushes (never corrupts). That keeps a flush cheap enough
// for the game, which flushes after every change of money. DeleteAll and Close also
// checkpoint the journal into the main file, which syncs it, so a reset survives power loss
// too. Sync::Full syncs the journal on every flush, for callers that want every flush to
// survive power loss and can pay for it.
//
// Nothing here deletes or rewrites a file that cannot be read: Open throws StoreError
// naming the path and SQLite's message, and leaves the file as it was.
#include <filesystem>
#include <memory>

#include "engine/store/store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteStore : public SavedStore {
 public:
  enum class Sync { Normal, Full };
  struct Options {
    Sync sync = Sync::Normal;
    // Runs a quick integrity check at open and refuses a damaged file. The support tool may
    // turn it off to salvage what it can read.
    bool verifyOnOpen = true;
  };

  // Creates the parent directories and the file when missing. Throws StoreError when the
  // file is not a readable save of this game (or was written by a newer schema).
  static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& path, Options options);
  static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& path);

  // Closes without flushing (pending changes are dropped, as documented in store.h).
  ~SqliteStore() override;

  // Closes the file now, without flushing. Later calls other than Close throw StoreError.
  void Close();
  bool IsOpen() const { return db_ != nullptr; }

  // Runs PRAGMA integrity_check; true when SQLite answers "ok".
  bool IntegrityOk();

  // A consistent copy through SQLite's online backup API (what is committed, WAL included).
  void CopyCommittedTo(const std::filesystem::path& target) override;

  const std::filesystem::path& path() const { return path_; }

  // The schema this build writes, kept in PRAGMA user_version.
  static constexpr int kSchemaVersion = 1;

 protected:
  CommittedRead ReadCommitted(std::string_view key) override;
  std::vector<std::pair<std::string, CommittedRead>> ListCommitted() override;
  void Commit(const Batch& batch) override;

 private:
  struct Statements;
  SqliteStore(std::filesystem::path path, sqlite3* db);

  sqlite3* Db() const;  // throws when closed
  static CommittedRead DecodeRow(sqlite3_stmt* statement, int typeColumn, int valueColumn);
  [[noreturn]] void Fail(const std::string& what) const;

  std::filesystem::path path_;
  sqlite3* db_ = nullptr;
  std::unique_ptr<Statements> statements_;
};

}  // namespace engine
