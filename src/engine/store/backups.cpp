/*
 * Keeps numbered copies of a save in a folder beside it and puts one back on request. The file
 * names are the record: List rebuilds the order from them, and Take and NewestGood both start from
 * that list. Take makes the new copy first and prunes afterwards; messages about failed pruning
 * gather in problems_ until TakeProblems collects them. Restore checks the chosen backup with
 * Read, copies it next to the save, secures the present save through Take or SetAside, and then
 * renames the copy into place.
 */
#include "engine/store/backups.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "engine/log.h"

namespace engine {
namespace {

// The journal files that belong to a save file and move with it.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

std::string Stamp(int64_t localSeconds, const char* format) {
  const auto seconds = static_cast<std::time_t>(localSeconds);
  std::tm parts{};
  gmtime_r(&seconds, &parts);  // NowLocal already holds the local offset
  char text[32];
  std::strftime(text, sizeof text, format, &parts);
  return text;
}

// Parses "<sequence>-<YYYYMMDD>-<HHMMSS><ext>"; false for any other name.
bool ParseName(const std::string& name, const std::string& extension, int64_t& sequence, int64_t& takenAt) {
  // The fixed part is 22 characters, so "000012-20261224-153000.db" must be 25 long. Checking the
  // length first keeps compare(22) and the fixed offsets below inside the string.
  if (name.size() != 6 + 1 + 8 + 1 + 6 + extension.size() || name.compare(22, std::string::npos, extension) != 0) {
    return false;
  }
  for (size_t i : {6u, 15u}) {
    if (name[i] != '-') return false;
  }
  // With nothing but digits left in the number fields, the stoll and stoi calls below cannot
  // throw.
  for (size_t i = 0; i < 22; ++i) {
    if (i != 6 && i != 15 && (name[i] < '0' || name[i] > '9')) return false;
  }
  sequence = std::stoll(name.substr(0, 6));
  std::tm parts{};
  parts.tm_year = std::stoi(name.substr(7, 4)) - 1900;
  parts.tm_mon = std::stoi(name.substr(11, 2)) - 1;
  parts.tm_mday = std::stoi(name.substr(13, 2));
  parts.tm_hour = std::stoi(name.substr(16, 2));
  parts.tm_min = std::stoi(name.substr(18, 2));
  parts.tm_sec = std::stoi(name.substr(20, 2));
  // timegm undoes the gmtime_r in Stamp, so the local seconds given to Take come back unchanged,
  // whatever the machine's time zone.
  takenAt = static_cast<int64_t>(timegm(&parts));
  return true;
}

}  // namespace

BackupShelf::BackupShelf(std::filesystem::path save, Opener open) : save_(std::move(save)), open_(std::move(open)) {}

std::filesystem::path BackupShelf::folder() const {
  // += extends the file name itself, where / would make a folder below the save.
  std::filesystem::path dir = save_;
  dir += ".backups";
  return dir;
}

std::string BackupShelf::FormatDate(int64_t localSeconds) { return Stamp(localSeconds, "%Y-%m-%d %H:%M"); }

std::vector<BackupFile> BackupShelf::List() const {
  std::vector<BackupFile> out;
  std::error_code ec;
  const std::string extension = save_.extension().string();
  // With ec passed, a folder that does not exist yet gives an empty range instead of an exception,
  // so the list is empty before the first backup.
  for (const auto& item : std::filesystem::directory_iterator(folder(), ec)) {
    BackupFile backup;
    if (!item.is_regular_file(ec) ||
        !ParseName(item.path().filename().string(), extension, backup.sequence, backup.takenAt)) {
      continue;
    }
    backup.path = item.path();
    out.push_back(std::move(backup));
  }
  std::sort(out.begin(), out.end(), [](const BackupFile& a, const BackupFile& b) { return a.sequence > b.sequence; });
  for (size_t i = 0; i < out.size(); ++i) out[i].number = static_cast<int>(i) + 1;
  return out;
}

BackupFile BackupShelf::Take(SavedStore& store, int64_t now) {
  return Take([&store](const std::filesystem::path& target) { store.CopyCommittedTo(target); }, now);
}

namespace {

// The zero padding gives the fixed width ParseName insists on: 12 becomes "000012".
std::string SequenceText(int64_t sequence) {
  char text[16];
  std::snprintf(text, sizeof text, "%06lld", static_cast<long long>(sequence));
  return text;
}

}  // namespace

BackupFile BackupShelf::Take(const Copier& copy, int64_t now) {
  std::vector<BackupFile> existing = List();
  BackupFile backup;
  backup.sequence = existing.empty() ? 1 : existing.front().sequence + 1;
  if (backup.sequence > kLastSequence) {
    // The name has room for six digits: the kept backups are numbered again from 1, oldest
    // first, so the order stays the order they were taken in and the new one is the newest.
    const size_t kept = std::min<size_t>(existing.size(), kKeep - 1);
    for (size_t i = kept; i-- > 0;) {
      BackupFile& old = existing[i];
      const int64_t sequence = static_cast<int64_t>(kept - i);
      // substr(6) drops just the old sequence digits; the date, time and extension stay in the
      // name.
      const std::filesystem::path renamed =
          old.path.parent_path() / (SequenceText(sequence) + old.path.filename().string().substr(6));
      std::error_code ec;
      std::filesystem::rename(old.path, renamed, ec);
      if (ec) throw StoreError("cannot number the backup '" + old.path.string() + "' again: " + ec.message());
      old.path = renamed;
      old.sequence = sequence;
    }
    std::sort(existing.begin(), existing.end(),
              [](const BackupFile& a, const BackupFile& b) { return a.sequence > b.sequence; });
    backup.sequence = static_cast<int64_t>(kept) + 1;
  }
  backup.takenAt = now;
  std::error_code ec;
  std::filesystem::create_directories(folder(), ec);
  if (ec) throw StoreError("cannot create the backup folder '" + folder().string() + "': " + ec.message());
  backup.path = folder() / (SequenceText(backup.sequence) + Stamp(now, "-%Y%m%d-%H%M%S") + save_.extension().string());
  // If the copy throws, control leaves before the pruning loop, so no old backup has been deleted
  // for a copy that was never made.
  copy(backup.path);
  backup.number = 1;
  // The newest kKeep stay (the new one among them).
  for (size_t i = kKeep - 1; i < existing.size(); ++i) {
    std::filesystem::remove(existing[i].path, ec);
    if (ec) problems_.push_back("cannot remove the old backup '" + existing[i].path.string() + "': " + ec.message());
  }
  return backup;
}

SaveEntries BackupShelf::Read(const BackupFile& backup) const {
  std::unique_ptr<SavedStore> store;
  try {
    store = open_(backup.path);
  } catch (const StoreError& e) {
    // The store words it for a save; for a backup the advice is another.
    std::string reason = e.what();
    // Cuts from this phrase to the end of the message; if the store words it differently, the
    // reason stays whole.
    if (size_t advice = reason.find(" The file is left as it is"); advice != std::string::npos) reason.erase(advice);
    if (!reason.empty() && reason.back() == '.') reason.pop_back();
    reason += " (a backup: the save and the other backups are not affected)";
    // Keeps the damaged kind as its own type, so a caller can still tell it from other store
    // errors.
    if (dynamic_cast<const DamagedSaveError*>(&e)) throw DamagedSaveError(reason);
    throw StoreError(reason);
  }
  SaveEntries entries;
  for (auto& entry : store->List()) entries.emplace(std::move(entry.key), std::move(entry.value));
  return entries;
}

bool BackupShelf::NewestGood(BackupFile& backup, SaveEntries& entries) const {
  for (const BackupFile& candidate : List()) {
    try {
      // Read throws before either assignment, so a candidate that fails leaves both outputs
      // untouched and the loop tries the next older one.
      entries = Read(candidate);
      backup = candidate;
      return true;
    } catch (const StoreError& e) {
      Log::Warning("backup " + std::to_string(candidate.number) + " cannot be used: " + e.what());
    }
  }
  return false;
}

std::filesystem::path BackupShelf::SetAside(int64_t now) const {
  std::error_code ec;
  if (!std::filesystem::exists(save_, ec)) return {};
  const std::string stem = save_.stem().string() + ".damaged-" + Stamp(now, "%Y%m%d-%H%M%S");
  std::filesystem::path aside;
  // A second save set aside in the same second gets "-2" after the stamp, the next "-3", so an
  // earlier one is not overwritten.
  for (int n = 1;; ++n) {
    aside = save_.parent_path() / (stem + (n > 1 ? "-" + std::to_string(n) : "") + save_.extension().string());
    if (!std::filesystem::exists(aside, ec)) break;
  }
  std::filesystem::rename(save_, aside, ec);
  if (ec) throw StoreError("cannot move the damaged save '" + save_.string() + "' aside: " + ec.message());
  for (const char* suffix : kCompanions) {
    // The suffix follows the complete file name, as in "save.db-wal". SQLite finds its journals by
    // that name, so they must take the new name along with the save.
    const std::filesystem::path from = save_.string() + suffix;
    if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, aside.string() + suffix, ec);
  }
  Log::Warning("the damaged save is kept as '" + aside.string() + "'");
  return aside;
}

std::filesystem::path BackupShelf::Restore(const BackupFile& backup, int64_t now) {
  Read(backup);  // refuse a damaged copy before touching the save
  std::filesystem::path incoming = save_;
  incoming += ".restoring";
  std::error_code ec;
  // This copy must come before the Take below: with five backups kept, restoring number 5 makes
  // Take prune that very file.
  std::filesystem::copy_file(backup.path, incoming, std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) throw StoreError("cannot copy the backup '" + backup.path.string() + "': " + ec.message());

  std::filesystem::path aside;
  if (std::filesystem::exists(save_, ec)) {
    try {
      // The store lives only inside the try block, so it is destroyed before SetAside or the final
      // rename touches the file.
      std::unique_ptr<SavedStore> current = open_(save_);
      if (!current->List().empty()) Take(*current, now);  // an empty save is not worth a place
      for (const std::string& problem : TakeProblems()) Log::Warning(problem);
    } catch (const DamagedSaveError& e) {
      Log::Warning("the save being replaced is damaged (" + std::string(e.what()) + ")");
      aside = SetAside(now);
    } catch (const StoreError&) {
      // Not damaged but not ours to replace (a newer version's save, a file in use).
      std::filesystem::remove(incoming, ec);
      throw;
    }
  }
  // The old file's journal must not be replayed into the restored file.
  for (const char* suffix : kCompanions) std::filesystem::remove(save_.string() + suffix, ec);
  // Both paths are in one folder, so the rename replaces the old save without copying data.
  std::filesystem::rename(incoming, save_, ec);
  if (ec) throw StoreError("cannot put the backup in place of '" + save_.string() + "': " + ec.message());
  return aside;
}

}  // namespace engine
