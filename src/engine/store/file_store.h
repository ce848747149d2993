#pragma once
// The browser's saved-state store: the whole save in one small file, rewritten on each
// flush. A flush writes a temporary beside it and renames it over the old one, so the file
// on disk always holds one complete flush, never part of one. The page's persistent file
// system only reaches the browser's storage when it is synced, so the owner passes a hook
// that runs after each commit and starts that sync.
//
// File layout (binary safe, no escaping): a header line, then per key
//   "<type> <key bytes> <value bytes>\n" <key> <value> "\n"
// with type i (decimal int), f (float as 8 hex digits of its bits, exact) or s (raw bytes),
// and a closing "end <count>\n" so a cut-off file is recognised.
//
// A file that cannot be read is never rewritten or removed: Open throws StoreError naming
// the path, and the player's data stays there for the support tool.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/store/store.h"

namespace engine {

class FileStore : public SavedStore {
 public:
  // Creates the parent directories when missing; an absent file is an empty save.
  // `afterCommit` runs after every commit that reached the file (may be empty).
  static std::unique_ptr<FileStore> Open(const std::filesystem::path& path, std::function<void()> afterCommit = {});

  // Drops what was not flushed, like a killed process (for tests of the crash rules).
  void SimulateCrash() { DiscardPending(); }
  const std::filesystem::path& path() const { return path_; }
  // The committed keys written as a file of this layout (synced, through a temporary); the
  // after-commit hook runs too, so a backup reaches the browser's storage like a flush.
  void CopyCommittedTo(const std::filesystem::path& target) override;

  // The file's own bytes for `entries`, and back; Parse throws StoreError on a damaged file.
  static std::string Serialise(const SaveEntries& entries);
  static SaveEntries Parse(const std::string& bytes);

 protected:
  CommittedRead ReadCommitted(std::string_view key) override;
  std::vector<std::pair<std::string, CommittedRead>> ListCommitted() override;
  void Commit(const Batch& batch) override;

 private:
  FileStore(std::filesystem::path path, std::function<void()> afterCommit)
      : path_(std::move(path)), afterCommit_(std::move(afterCommit)) {}

  std::filesystem::path path_;
  std::function<void()> afterCommit_;
  SaveEntries committed_;
};

}  // namespace engine
