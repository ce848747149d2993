/*
 * Keeps the committed rows in a sorted map: Commit applies a batch to it, and both reads hand back
 * what it holds, marked Present.
 */
#include "engine/store/memory_store.h"

namespace engine {

SavedStore::CommittedRead MemoryStore::ReadCommitted(std::string_view key) {
  auto it = committed_.find(key);
  if (it == committed_.end()) return {};
  return {CommittedRead::Status::Present, it->second, {}};
}

std::vector<std::pair<std::string, SavedStore::CommittedRead>> MemoryStore::ListCommitted() {
  std::vector<std::pair<std::string, CommittedRead>> rows;
  for (const auto& [key, value] : committed_) {
    rows.emplace_back(key, CommittedRead{CommittedRead::Status::Present, value, {}});
  }
  return rows;
}

void MemoryStore::Commit(const Batch& batch) {
  // The clear runs first so that changes in the same batch outlive it: clearAll plus one set key
  // leaves just that key.
  if (batch.clearAll) committed_.clear();
  for (const auto& [key, change] : batch.changes) {
    if (change) {
      committed_.insert_or_assign(key, *change);
    } else if (auto it = committed_.find(key); it != committed_.end()) {
      committed_.erase(it);
    }
  }
}

}  // namespace engine
