#pragma once
// The native saved-state store: one SQLite file, one table, WAL journal, one transaction per
// commit (a frame's flushes make one commit, see SavedStore::BeginFrame).
//
// Durability. Each commit is one transaction, so after a crash the file holds exactly the
// commits that returned, never part of one, and is never corrupt. With the default
// Sync::Normal a commit survives the process being killed at any moment; a power loss or OS
// crash may roll back the last few commits (never corrupts). That keeps a commit cheap enough
// for the game's frame: it writes the journal and syncs nothing. The journal is moved into
// the main file (a checkpoint, which syncs) by a worker thread with a connection of its own,
// never on the frame thread. DeleteAll and Close checkpoint at once, so a reset survives
// power loss too. Sync::Full syncs the journal on every commit, for callers that want every
// commit to survive power loss and can pay for it.
//
// Nothing here deletes or rewrites a file that cannot be read: Open throws StoreError
// naming the path and SQLite's message, and leaves the file as it was.
#include <filesystem>
#include <string>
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
    // For reading commands: the file is opened read-only, never created, and nothing in it
    // or beside it (its journal) is written or ended, whatever the open finds.
    bool readOnly = false;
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
  // The same copy through a connection of its own, for a backup taken on another thread.
  std::function<void(const std::filesystem::path&)> BackgroundCopier() override;
  // Checkpoints the worker has made (the journal moved into the file off the frame thread).
  int64_t checkpoints() const;

  const std::filesystem::path& path() const { return path_; }

  // The schema this build writes, kept in PRAGMA user_version.
  static constexpr int kSchemaVersion = 1;

 protected:
  CommittedRead ReadCommitted(std::string_view key) override;
  std::vector<std::pair<std::string, CommittedRead>> ListCommitted() override;
  void Commit(const Batch& batch) override;

 private:
  struct Statements;
  class Checkpointer;
  SqliteStore(std::filesystem::path path, sqlite3* db);

  sqlite3* Db() const;  // throws when closed
  static CommittedRead DecodeRow(sqlite3_stmt* statement, int typeColumn, int valueColumn);
  [[noreturn]] void Fail(const std::string& what) const;
  static int OnWalCommit(void* self, sqlite3* db, const char* name, int pages);

  std::filesystem::path path_;
  std::string journalPath_;  // path_ + "-wal", made once: a frame's commit checks it
  sqlite3* db_ = nullptr;
  std::unique_ptr<Statements> statements_;
  std::unique_ptr<Checkpointer> checkpointer_;
  bool readOnly_ = false;
  bool ready_ = false;
  bool journalOverdue_ = false;  // the worker fell behind a burst of commits  // every check passed: only then does Close end the journal
};

}  // namespace engine
