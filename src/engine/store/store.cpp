/*
 * Keeps a game's saved values in memory layers over a committed store and decides when they reach
 * it. Setters write to pending_, Flush inside a frame moves that into frameBatch_, and EndFrame
 * commits the gathered batch through the virtual Commit; outside a frame Flush commits at once.
 * Reads go through the same layers newest first, so a caller sees its own writes before they are
 * stored. In both layers an empty optional means a deleted key, and clearAll hides everything
 * older. A batch that fails to commit stays in memory for a later try.
 */
#include "engine/store/store.h"

#include <set>

#include "engine/log.h"

namespace engine {
// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    size_t length = 0;
    uint32_t codePoint = 0;
    // C0 and C1 are left out because they could only begin overlong forms of ASCII. For E2 82 AC
    // the lead gives 2, the next byte makes 0x82 and the last makes 0x20AC.
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      codePoint = lead & 0x07;
    } else {
      return false;
    }
    // Text cut off inside a sequence is refused here, before the loop below could read past its
    // end.
    if (i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // The lead byte alone does not rule these out: E0 80 80 decodes to 0 and ED A0 80 to the
    // surrogate 0xD800.
    if (length == 3 && (codePoint < 0x800 || (codePoint >= 0xD800 && codePoint <= 0xDFFF))) return false;
    if (length == 4 && (codePoint < 0x10000 || codePoint > 0x10FFFF)) return false;
    i += length;
  }
  return true;
}

namespace {

bool IsReadable(const StoredValue& value) {
  const auto* text = std::get_if<std::string>(&value);
  return text == nullptr || IsValidUtf8(*text);
}

const char* WithArticle(ValueType type) {
  switch (type) {
    case ValueType::Int: return "an int";
    case ValueType::Float: return "a float";
    case ValueType::String: return "a string";
  }
  return "a value";
}

void WarnDefault(std::string_view key, std::string_view why) {
  Log::Warning("saved value '" + std::string(key) + "' " + std::string(why) + "; using the default");
}

}  // namespace

// Holds only while the enumerators of ValueType stand in the same order as the alternatives of
// StoredValue.
ValueType TypeOf(const StoredValue& value) { return static_cast<ValueType>(value.index()); }

const char* TypeName(ValueType type) {
  switch (type) {
    case ValueType::Int: return "int";
    case ValueType::Float: return "float";
    case ValueType::String: return "string";
  }
  return "unknown";
}

// The order of the checks is the rule: each layer's own change is looked up before its clearAll,
// since keys written after a clear must still be found. A deleted key returns its empty optional
// here and never falls through to the older value.
std::optional<StoredValue> SavedStore::Lookup(std::string_view key) {
  if (auto it = pending_.changes.find(key); it != pending_.changes.end()) return it->second;
  if (pending_.clearAll) return std::nullopt;
  if (auto it = frameBatch_.changes.find(key); it != frameBatch_.changes.end()) return it->second;
  if (frameBatch_.clearAll) return std::nullopt;
  CommittedRead row = ReadCommitted(key);
  switch (row.status) {
    case CommittedRead::Status::Absent: return std::nullopt;
    case CommittedRead::Status::Unreadable:
      WarnDefault(key, "is unreadable (" + row.problem + ")");
      return std::nullopt;
    case CommittedRead::Status::Present: return std::move(row.value);
  }
  return std::nullopt;
}

// A missing key gives nothing silently, while a wrong type or bad text also logs a warning. Types
// are not converted: an int read as a float yields the fallback.
template <typename T>
std::optional<T> SavedStore::Read(std::string_view key, ValueType expected) {
  std::optional<StoredValue> value = Lookup(key);
  if (!value) return std::nullopt;
  if (TypeOf(*value) != expected) {
    WarnDefault(key, std::string("is ") + WithArticle(TypeOf(*value)) + ", expected " + TypeName(expected));
    return std::nullopt;
  }
  if (!IsReadable(*value)) {
    WarnDefault(key, "is not valid UTF-8");
    return std::nullopt;
  }
  return std::get<T>(std::move(*value));
}

int32_t SavedStore::GetInt(std::string_view key, int32_t fallback) {
  return Read<int32_t>(key, ValueType::Int).value_or(fallback);
}

float SavedStore::GetFloat(std::string_view key, float fallback) {
  return Read<float>(key, ValueType::Float).value_or(fallback);
}

std::string SavedStore::GetString(std::string_view key, std::string_view fallback) {
  std::optional<std::string> value = Read<std::string>(key, ValueType::String);
  return value ? std::move(*value) : std::string(fallback);
}

// Returns the slot for the key, making one if needed. A slot built from a spare node may still
// hold the value of its former key, so the caller must always overwrite it.
std::optional<StoredValue>& SavedStore::PendingChange(std::string_view key) {
  auto& changes = pending_.changes;
  if (auto it = changes.find(key); it != changes.end()) return it->second;
  if (spareNodes_.empty()) return changes.emplace(std::string(key), std::nullopt).first->second;
  auto node = std::move(spareNodes_.back());
  spareNodes_.pop_back();
  // Assigning into the old key reuses its room, so a steady set of keys can be written without new
  // allocations.
  node.key().assign(key.data(), key.size());
  return changes.insert(std::move(node)).position->second;
}

void SavedStore::Write(std::string_view key, std::optional<StoredValue> value) {
  PendingChange(key) = std::move(value);
}

void SavedStore::SetInt(std::string_view key, int32_t value) { Write(key, StoredValue(value)); }
void SavedStore::SetFloat(std::string_view key, float value) { Write(key, StoredValue(value)); }
void SavedStore::SetString(std::string_view key, std::string_view value) {
  std::optional<StoredValue>& change = PendingChange(key);
  // Into the text the change already holds, when it holds one: its room is reused.
  if (change && std::holds_alternative<std::string>(*change))
    std::get<std::string>(*change).assign(value.data(), value.size());
  else
    change = StoredValue(std::string(value));
}
void SavedStore::DeleteKey(std::string_view key) { Write(key, std::nullopt); }

// Merges newer into older, with newer winning on shared keys. A newer clearAll makes everything in
// older pointless, so it is dropped first. The flags of newer are left as they were, so a caller
// that keeps using that batch must reset it.
void SavedStore::LayOver(Batch& older, Batch&& newer) {
  if (newer.clearAll) {
    Recycle(older);
    older.clearAll = true;
    older.mayDefer = newer.mayDefer;
    older.changes.swap(newer.changes);
    return;
  }
  while (!newer.changes.empty()) {
    auto result = older.changes.insert(newer.changes.extract(newer.changes.begin()));
    if (result.inserted) continue;
    // When the key already exists, insert hands the node back; its value moves into the existing
    // entry and the emptied node is kept for reuse.
    result.position->second = std::move(result.node.mapped());
    spareNodes_.push_back(std::move(result.node));
  }
}

void SavedStore::Recycle(Batch& batch) {
  // Enough for the keys a frame writes; a whole save's worth (a replace) is let go.
  constexpr size_t kSpareNodes = 64;
  while (!batch.changes.empty()) {
    auto node = batch.changes.extract(batch.changes.begin());
    if (spareNodes_.size() < kSpareNodes) spareNodes_.push_back(std::move(node));
  }
  batch.clearAll = false;
  batch.mayDefer = false;
}

// On Done the batch is emptied; on Busy or Failed its changes stay, and the caller decides where
// they go. Busy is neither logged nor recorded in saveProblem_, which keeps the outcome of the
// last attempt that was not put off.
SavedStore::Committed SavedStore::CommitBatch(Batch& batch, const char* what) {
  ++commitCount_;
  try {
    Commit(batch);
  } catch (const StoreBusyError&) {
    // Permission to defer lasts for one attempt; EndFrame grants it again for the next.
    batch.mayDefer = false;
    return Committed::Busy;
  } catch (const StoreError& error) {
    Log::Error(std::string(what) + " of the saved state failed, changes kept in memory: " + error.what());
    saveProblem_ = error.what();
    if (firstSaveProblem_.empty()) firstSaveProblem_ = saveProblem_;
    batch.mayDefer = false;
    return Committed::Failed;
  }
  Recycle(batch);
  saveProblem_.clear();
  return Committed::Done;
}

bool SavedStore::CommitPending(const char* what) {
  // Whatever a frame gathered goes first, in the same commit.
  LayOver(frameBatch_, std::move(pending_));
  // LayOver leaves clearAll set in pending_; without this reset, the next commit would wipe the
  // store again.
  Recycle(pending_);
  frameFlushed_ = false;
  if (CommitBatch(frameBatch_, what) == Committed::Done) return true;
  // Busy counts as not saved here too. The merged batch becomes pending_ again, so reads still see
  // it and the next flush retries it.
  pending_ = std::move(frameBatch_);
  frameBatch_ = Batch{};
  return false;
}

// Counts a key present in both layers once: a and b pending over b and c in the frame give 2 + 1 =
// 3. A clearAll by itself adds nothing.
size_t SavedStore::PendingCount() const {
  size_t count = pending_.changes.size();
  for (const auto& [key, change] : frameBatch_.changes) count += pending_.changes.contains(key) ? 0 : 1;
  return count;
}

bool SavedStore::EndFrame() {
  inFrame_ = false;
  // Without a Flush in this frame nothing is committed, and the writes stay in pending_.
  if (!frameFlushed_) return true;
  frameFlushed_ = false;
  if (frameBatch_.clearAll || !frameBatch_.changes.empty()) {
    // Only a frame's end may be put off, because the batch can wait in frameBatch_ where reads
    // still find it.
    frameBatch_.mayDefer = true;
    const Committed result = CommitBatch(frameBatch_, "flush");
    if (result == Committed::Busy) {
      frameFlushed_ = true;  // the next frame's end commits it, with what that frame adds
      return true;
    }
    if (result == Committed::Failed) {
      // Kept as a failed flush keeps it: pending, under what was written since.
      LayOver(frameBatch_, std::move(pending_));
      pending_ = std::move(frameBatch_);
      frameBatch_ = Batch{};
      return false;
    }
  }
  return true;
}

// A recorded save problem makes the loss an error; otherwise the changes were simply never
// flushed, which is only worth an info line.
void SavedStore::ReportDroppedOnClose(const std::string& where) const {
  if (!HasPending()) return;
  const std::string count = std::to_string(PendingCount()) + " change(s)";
  if (!saveProblem_.empty()) {
    Log::Error(count + " could not be saved to " + where + " and are lost: " + saveProblem_);
  } else {
    Log::Info("closing " + where + " with " + count + " not flushed; they are dropped");
  }
}

bool SavedStore::Flush() {
  ++flushCount_;
  if (!HasPending()) return true;
  if (inFrame_) {
    LayOver(frameBatch_, std::move(pending_));
    Recycle(pending_);
    frameFlushed_ = true;
    // Nothing has been written yet, so the answer can only tell how the last completed commit
    // went; EndFrame reports on this one.
    return saveProblem_.empty();
  }
  return CommitPending("flush");
}

// Commits at once, even inside a frame. If that fails, the clear stays pending and reads already
// find the store empty.
bool SavedStore::DeleteAll() {
  pending_.changes.clear();
  pending_.clearAll = true;
  frameBatch_ = Batch{};
  return CommitPending("delete all");
}

// Builds its own batch and leaves both layers alone until the commit succeeds, so a failed replace
// changes nothing that reads return. On success the older unsaved changes are dropped, or they
// would later be written over the new contents.
bool SavedStore::ReplaceAll(const SaveEntries& entries) {
  Batch batch;
  batch.clearAll = true;
  for (const auto& [key, value] : entries) batch.changes.emplace(key, value);
  if (CommitBatch(batch, "replacing") == Committed::Done) {
    pending_ = Batch{};
    frameBatch_ = Batch{};
    frameFlushed_ = false;
    return true;
  }
  return false;
}

void SavedStore::CopyCommittedTo(const std::filesystem::path& target) {
  throw StoreError("this store cannot be copied to '" + target.string() + "'");
}

// Follows the same layers as Lookup but asks only for presence: a row that is unreadable or of
// another type counts as existing, even though the getters return the fallback for it.
bool SavedStore::HasKey(std::string_view key) {
  if (auto it = pending_.changes.find(key); it != pending_.changes.end()) return it->second.has_value();
  if (pending_.clearAll) return false;
  if (auto it = frameBatch_.changes.find(key); it != frameBatch_.changes.end()) return it->second.has_value();
  if (frameBatch_.clearAll) return false;
  return ReadCommitted(key).status != CommittedRead::Status::Absent;
}

std::vector<SavedStore::Entry> SavedStore::List() {
  std::map<std::string, StoredValue, std::less<>> merged;
  // The overlay as one batch: the frame's gathered changes under the newer pending ones.
  Batch overlay = frameBatch_;
  // Merging copies leaves the two real layers untouched by a listing.
  LayOver(overlay, Batch(pending_));
  if (!overlay.clearAll) {
    for (auto& [key, row] : ListCommitted()) {
      // Skipping deleted keys as well as rewritten ones keeps old values out, and avoids warnings
      // about damaged rows that are already superseded.
      if (overlay.changes.contains(key)) continue;  // the overlay decides
      if (row.status == CommittedRead::Status::Unreadable) {
        WarnDefault(key, "is unreadable (" + row.problem + ")");
      } else if (!IsReadable(row.value)) {
        WarnDefault(key, "is not valid UTF-8");
      } else {
        merged.emplace(key, std::move(row.value));
      }
    }
  }
  for (const auto& [key, change] : overlay.changes) {
    if (!change) continue;
    if (IsReadable(*change)) {
      merged.emplace(key, *change);
    } else {
      WarnDefault(key, "is not valid UTF-8");
    }
  }
  std::vector<Entry> entries;
  entries.reserve(merged.size());
  for (auto& [key, value] : merged) entries.push_back({key, std::move(value)});
  return entries;
}

// A waiting clearAll makes every key dirty, even one that was never stored.
bool SavedStore::IsDirty(std::string_view key) const {
  return pending_.clearAll || pending_.changes.contains(key) || frameBatch_.clearAll || frameBatch_.changes.contains(key);
}

// Names only keys with a change of their own, sorted and without duplicates. Keys that a waiting
// clearAll will remove are not listed, though IsDirty answers true for them.
std::vector<std::string> SavedStore::DirtyKeys() const {
  std::set<std::string> keys;
  for (const auto& [key, change] : frameBatch_.changes) keys.insert(key);
  for (const auto& [key, change] : pending_.changes) keys.insert(key);
  return {keys.begin(), keys.end()};
}

}  // namespace engine
