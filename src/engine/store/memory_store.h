#pragma once
// A saved-state store held in memory, for unit tests that do not care about the disk. It
// keeps the same semantics as the real store: a committed side that only Flush() reaches, so
// tests can check which keys the game flushes and what a crash would lose.
#include <map>

#include "engine/store/store.h"

namespace engine {

class MemoryStore : public SavedStore {
 public:
  MemoryStore() = default;

  // What survives a crash: drops every change not yet flushed, like a killed process.
  void SimulateCrash() { DiscardPending(); }

 protected:
  CommittedRead ReadCommitted(std::string_view key) override;
  std::vector<std::pair<std::string, CommittedRead>> ListCommitted() override;
  void Commit(const Batch& batch) override;

 private:
  std::map<std::string, StoredValue, std::less<>> committed_;
};

}  // namespace engine
