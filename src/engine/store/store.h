#pragma once
// The saved-state store: 32-bit ints, 32-bit floats and strings under string keys.
//
// Semantics every backend shares (the base class implements them once):
// - A write is visible to reads at once: it sits in an in-memory overlay of pending changes.
// - A write reaches the disk only at Flush(). A crash before the flush loses it; a crash
//   after the flush does not. The destructor never flushes: the game flushes on a normal quit.
// - A read answers the default when the key is absent. A key stored with another type, or a
//   stored value that cannot be read (a string that is not UTF-8, a malformed row), also
//   answers the default and logs one warning naming the key; the stored value is left alone.
// - A read that fails for I/O reasons (the disk, not the value) throws StoreError: answering
//   defaults there would let the game overwrite a save it merely could not read.
// - A float NaN is not kept by the SQLite backend (it reads back as unreadable: default plus
//   warning); the game stores no NaN.
// - DeleteAll() drops the pending changes and every stored key, and reaches the disk at once
//   (the reset button calls it and then quits, so there is no later flush to rely on).
//
// A backend supplies only the committed side: read one committed key, list them, and apply a
// batch of changes as one atomic commit. Native: SqliteStore (sqlite_store.h). Unit tests:
// MemoryStore (memory_store.h). The web build will add a backend whose Commit rewrites one
// file on the browser's persistent file system atomically (write a temporary, rename, sync).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

enum class ValueType { Int = 0, Float = 1, String = 2 };

// The alternatives are in ValueType order: value.index() == static_cast<size_t>(type).
using StoredValue = std::variant<int32_t, float, std::string>;

// A whole save's keys and values, in key order.
using SaveEntries = std::map<std::string, StoredValue, std::less<>>;

ValueType TypeOf(const StoredValue& value);
const char* TypeName(ValueType type);  // "int", "float", "string"
// Strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view text);

// A store that cannot be opened or written in a way the caller must hear about.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The file is there but is not a readable save: corrupt, cut off, or not a database at all.
// The game keeps such a file aside and offers a backup instead of starting over it.
class DamagedSaveError : public StoreError {
 public:
  using StoreError::StoreError;
};

// The backend is busy with its own upkeep for a moment (a frame's commit does not wait for
// it): the changes stay pending and the next frame commits them. Never shown to the player.
class StoreBusyError : public StoreError {
 public:
  using StoreError::StoreError;
};

class SavedStore {
 public:
  struct Entry {
    std::string key;
    StoredValue value;
    ValueType type() const { return TypeOf(value); }
  };

  virtual ~SavedStore() = default;
  SavedStore(const SavedStore&) = delete;
  SavedStore& operator=(const SavedStore&) = delete;

  // What the game uses.
  int32_t GetInt(std::string_view key, int32_t fallback);
  float GetFloat(std::string_view key, float fallback);
  std::string GetString(std::string_view key, std::string_view fallback);
  void SetInt(std::string_view key, int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  // Writes every pending change in one atomic commit. Returns false (and logs an error) when
  // the commit failed; the changes then stay pending, still visible, and the next flush
  // retries them. Inside a frame (BeginFrame .. EndFrame) a flush only gathers what is
  // pending so far into the frame's one commit, made at EndFrame, and answers whether the
  // last commit worked.
  bool Flush();
  // A frame that flushes ten times (money spent, a fire put out, a quest counted) commits
  // once, at its end: what each flush gathered, in the same order, and nothing written after
  // the frame's last flush. EndFrame returns false (and logs an error) when that commit
  // failed; the changes then stay pending as after a failed flush.
  void BeginFrame() { inFrame_ = true; }
  // Commits everything pending at once, in a frame too (a backup that must see it all).
  bool FlushNow() {
    ++flushCount_;
    return !HasPending() || CommitPending("flush");
  }
  bool EndFrame();
  // Drops pending changes and every stored key, on disk at once. Returns false (and logs an
  // error) when the disk commit failed; reads still answer defaults and the next flush retries.
  bool DeleteAll();
  // Replaces every key with `entries` in one atomic commit (an imported save): after a crash
  // the old save or the new one is there whole, never a mix. Pending changes are dropped with the
  // old keys. Returns false (and logs an error) when the commit failed; the old save and its
  // pending changes are then as they were.
  bool ReplaceAll(const SaveEntries& entries);

  // Writes a complete, consistent copy of what is committed (pending changes are not in it)
  // to a new file at `target`, in this backend's own file format, so the copy opens as a
  // save of the same kind. Throws StoreError on failure (a part-written target is removed).
  virtual void CopyCommittedTo(const std::filesystem::path& target);

  // For the support tool and the state dump; the game never uses these.
  // Every readable key with its value, in key order (pending changes included). A stored row
  // that cannot be read is left out with a warning.
  std::vector<Entry> List();
  // A pending change like a write: visible at once, on disk at the next flush.
  void DeleteKey(std::string_view key);
  bool HasKey(std::string_view key);

  // Introspection for tests of the game's flush rules.
  // True when the key has a change (write or delete) not yet flushed.
  bool IsDirty(std::string_view key) const;
  // Keys with a change not yet flushed, in key order.
  std::vector<std::string> DirtyKeys() const;
  // Number of Flush() calls made so far (DeleteAll is not counted).
  int flushCount() const { return flushCount_; }
  // Commits that reached the backend, failed ones included.
  int64_t commitCount() const { return commitCount_; }

  // A copy of what is committed that can run on another thread while the game goes on (a
  // backup taken off the frame), or an empty function when this backend has none; it throws
  // StoreError like CopyCommittedTo.
  virtual std::function<void(const std::filesystem::path& target)> BackgroundCopier() { return {}; }

  // Why the latest commit failed ("cannot write 'TotalMoney' to the save '...': disk is
  // full"); empty once a commit succeeds again. The game shows it to the player.
  const std::string& saveProblem() const { return saveProblem_; }
  // Why the first failed commit since the store was opened failed, even if a later one
  // worked (empty when none failed): the headless commands report it and exit non-zero.
  const std::string& firstSaveProblem() const { return firstSaveProblem_; }

 protected:
  SavedStore() = default;

  // One committed key as the backend found it.
  struct CommittedRead {
    enum class Status { Absent, Present, Unreadable };
    Status status = Status::Absent;
    StoredValue value;
    std::string problem;  // why it is unreadable
  };

  // The changes of one flush. A nullopt value deletes the key. clearAll means "delete every
  // committed key first"; it is applied before the writes, in the same commit.
  struct Batch {
    bool clearAll = false;
    // Set for a frame's commit: the backend may throw StoreBusyError rather than wait.
    bool mayDefer = false;
    std::map<std::string, std::optional<StoredValue>, std::less<>> changes;
  };

  // The committed row of one key, ignoring the overlay. Throws StoreError on I/O failure.
  virtual CommittedRead ReadCommitted(std::string_view key) = 0;
  // Every committed row in key order; unreadable rows come back with Status::Unreadable.
  virtual std::vector<std::pair<std::string, CommittedRead>> ListCommitted() = 0;
  // Applies the batch atomically: all of it or none. Throws StoreError on failure.
  virtual void Commit(const Batch& batch) = 0;

  // Drops pending changes without writing them (a backend's Close, a simulated crash).
  void DiscardPending() {
    pending_ = Batch{};
    frameBatch_ = Batch{};
    frameFlushed_ = false;
  }
  bool HasPending() const {
    return pending_.clearAll || !pending_.changes.empty() || frameBatch_.clearAll || !frameBatch_.changes.empty();
  }
  size_t PendingCount() const;
  // Logs what a close without flushing drops: an error naming the reason when the changes
  // could not be written, an info line otherwise.
  void ReportDroppedOnClose(const std::string& where) const;

 private:
  // The value a read sees: the overlay first, then the committed rows. Logs the warning for
  // an unreadable committed row and answers nullopt.
  std::optional<StoredValue> Lookup(std::string_view key);
  template <typename T>
  std::optional<T> Read(std::string_view key, ValueType expected);
  void Write(std::string_view key, std::optional<StoredValue> value);
  // The pending change of the key, made (from a spare node when there is one) if missing.
  std::optional<StoredValue>& PendingChange(std::string_view key);
  bool CommitPending(const char* what);
  enum class Committed { Done, Busy, Failed };
  Committed CommitBatch(Batch& batch, const char* what);
  // `newer` laid over `older`: a later write or delete of a key wins, a clear drops the older.
  // The changes move over as they are (no copy of a key or a value).
  void LayOver(Batch& older, Batch&& newer);
  // Empties the batch, keeping some of its nodes for the next writes: a steady game writes
  // the same keys again and again, and then a write allocates nothing.
  void Recycle(Batch& batch);

  // Writes not yet gathered by a flush; then, inside a frame, what the frame's flushes
  // gathered for its commit. A read sees pending_ over frameBatch_ over the committed rows.
  Batch pending_;
  Batch frameBatch_;
  bool inFrame_ = false;
  bool frameFlushed_ = false;
  int flushCount_ = 0;
  int64_t commitCount_ = 0;
  std::string saveProblem_;
  std::string firstSaveProblem_;
  std::vector<decltype(Batch::changes)::node_type> spareNodes_;
};

}  // namespace engine
