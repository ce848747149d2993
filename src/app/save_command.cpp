// firetown save: inspect and edit a save through the game's own store code, for support,
// designers and tests; list and restore its backups; move it between devices as a save
// code. Every write is flushed before the command ends, and none is made while a running
// game holds the save.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "app/cli.h"
#include "app/paths.h"
#include "app/save_files.h"
#include "engine/clock.h"
#include "engine/store/backups.h"
#include "engine/store/paths.h"
#include "engine/store/save_code.h"
#include "engine/store/save_hold.h"
#include "engine/store/sqlite_store.h"
#include "game/settings/save_summary.h"

namespace app {
namespace {

// A new action needs three edits besides its line here: its argument count in the `need` chain of
// RunSave, its name in the message for a missing action, and its own branch.
const char* kSaveHelp =
    "usage: firetown save [--save PATH] [--content DIR] ACTION\n"
    "\n"
    "Actions:\n"
    "  list                          every key with its type and value, one per line\n"
    "  get KEY                       the value of KEY (exit 1 when absent)\n"
    "  set KEY int|float|string VALUE   write KEY with that type\n"
    "  delete KEY                    remove KEY\n"
    "  delete-all                    remove every key (a fresh start)\n"
    "  backups                       the backups of the save, newest first, numbered from 1:\n"
    "                                number, date, money, city, managers\n"
    "  restore N                     put backup N in the save's place (also when the save is\n"
    "                                damaged); the save it replaces is kept as a backup, or\n"
    "                                moved aside as save.damaged-DATE.db when damaged\n"
    "  export [FILE] [--force]       the save as a one-line save code, to FILE or the output;\n"
    "                                an existing FILE is replaced only with --force, and never\n"
    "                                the save itself\n"
    "  import FILE                   replace the save with the code in FILE ('-' reads the\n"
    "                                input); the save it replaces is kept as a backup first\n"
    "\n"
    "  --save PATH     save file (default: $XDG_DATA_HOME/firetown/save.db)\n"
    "  --content DIR   content folder, for the city names (default: the project's content)\n"
    "\n"
    "The game keeps backups in PATH.backups/ (at each launch and every 10 minutes of play,\n"
    "the newest 5). Writes are refused while a running game holds the save: close it first.\n";

// The index follows the order of the alternatives in StoredValue, int32_t first and float second.
// If that order changes, std::get throws here.
std::string Show(const engine::StoredValue& value) {
  switch (value.index()) {
    case 0: return std::to_string(std::get<int32_t>(value));
    case 1: {
      // Nine significant digits are enough for strtof to give back the same float, so a value
      // printed by `get` can be handed to `set` unchanged. The float nearest 0.1 prints as
      // 0.100000001.
      char text[64];
      std::snprintf(text, sizeof text, "%.9g", static_cast<double>(std::get<float>(value)));
      return text;
    }
    default: return std::get<std::string>(value);
  }
}

engine::SaveEntries EntriesOf(engine::SavedStore& store) {
  engine::SaveEntries entries;
  for (auto& entry : store.List()) entries.emplace(std::move(entry.key), std::move(entry.value));
  return entries;
}

// One tab-separated text for `backups`, `restore` and `import`, so the three describe a save
// alike. A count of 1 gives "1 manager", while 0 and 2 give "0 managers" and "2 managers".
std::string Summary(const engine::SaveEntries& entries, const std::vector<std::string>& cities) {
  game::SaveSummary summary = game::SummariseSave(entries, cities);
  return summary.money + "\t" + summary.city + "\t" + std::to_string(summary.managers) +
         (summary.managers == 1 ? " manager" : " managers");
}

// Refuses a write while a running game holds the save.
void RefuseIfHeld(const std::filesystem::path& save) {
  // An empty holder means that nobody holds the save. Otherwise the text goes into the message, so
  // the player can tell which program to close.
  const std::string holder = engine::SaveHold::Holder(save);
  if (!holder.empty()) {
    throw engine::StoreError("the save '" + save.string() + "' is in use by a running game (" + holder +
                             "); close the game first, or its values would overwrite this change");
  }
}

// Takes the input or the file to its end, byte for byte. The newline that `export` writes after
// the code is still there when DecodeSaveCode gets the text.
std::string ReadCodeFile(const std::string& file) {
  if (file == "-") return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  std::ifstream in(file, std::ios::binary);
  if (!in) throw engine::StoreError("cannot read the code file '" + file + "'");
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// Options are read first, and the words left over are the action and its arguments. `backups`,
// `restore` and `import` finish in their own branches because they work through the backup shelf,
// while the other actions share the store opened further down. The result is the exit status: 1
// stands for a missing key or save, a refused code or a failed write, and wrong usage and store
// faults leave as exceptions.
int RunSave(Args args) {
  if (args.Flag("--help") || args.Flag("-h")) {
    std::fputs(kSaveHelp, stdout);
    return 0;
  }
  auto path = args.Value("--save");
  std::filesystem::path save = path ? std::filesystem::path(*path) : DefaultSave();
  const std::filesystem::path content = args.Value("--content").value_or(DefaultContentDir().string());
  const bool force = args.Flag("--force");
  std::vector<std::string> rest = args.Rest();
  if (rest.empty()) {
    throw UsageError("an action is needed: list, get, set, delete, delete-all, backups, restore, export or import");
  }
  const std::string action = rest[0];
  // The counts include the action itself, so `set KEY int 5` is four words and needs exactly 4.
  auto need = [&](size_t min, size_t max, const char* form) {
    if (rest.size() < min || rest.size() > max) throw UsageError(std::string("usage: firetown save ") + form);
  };

  // This chain is also where an unknown action is refused. The branches below rely on it: they
  // index rest[1] to rest[3] without a check, and the last `else` can only be delete-all.
  if (action == "list") need(1, 1, "list");
  else if (action == "get") need(2, 2, "get KEY");
  else if (action == "set") need(4, 4, "set KEY int|float|string VALUE");
  else if (action == "delete") need(2, 2, "delete KEY");
  else if (action == "delete-all") need(1, 1, "delete-all");
  else if (action == "backups") need(1, 1, "backups");
  else if (action == "restore") need(2, 2, "restore N");
  else if (action == "export") need(1, 2, "export [FILE]");
  else if (action == "import") need(2, 2, "import FILE");
  else throw UsageError("unknown action '" + action + "'");

  engine::SystemClock clock;
  engine::BackupShelf shelf(save, NativeSaveOpener());

  if (action == "backups") {
    const auto backups = shelf.List();
    // Having no backups is not a failure: the note goes to stderr, the output stays empty and the
    // status is 0.
    if (backups.empty()) {
      std::fprintf(stderr, "firetown save: no backups of %s\n", save.string().c_str());
      return 0;
    }
    const std::vector<std::string> cities = CityNames(content);
    for (const auto& backup : backups) {
      std::string what;
      // A backup that cannot be read must not hide the others, so its fault takes the place of the
      // summary and the loop goes on.
      try {
        what = Summary(shelf.Read(backup), cities);
      } catch (const engine::StoreError& e) {
        what = std::string("damaged: ") + e.what();
      }
      std::printf("%d\t%s\t%s\n", backup.number, engine::BackupShelf::FormatDate(backup.takenAt).c_str(), what.c_str());
    }
    return 0;
  }
  if (action == "restore") {
    const auto backups = shelf.List();
    // The lower bound of 1 keeps `number - 1` from going below zero, and the upper one keeps the
    // cast to int exact.
    const int number = static_cast<int>(ParseInt(rest[1], "backup number", 1, 1000000));
    if (backups.empty()) throw engine::StoreError("there are no backups of '" + save.string() + "'");
    if (number > static_cast<int>(backups.size())) {
      throw UsageError("there is no backup " + rest[1] + " (the backups are numbered 1 to " +
                       std::to_string(backups.size()) + ")");
    }
    RefuseIfHeld(save);
    // The numbers start at 1 and the list at 0, so backup 1 is the first entry.
    const engine::BackupFile& backup = backups[static_cast<size_t>(number - 1)];
    // Reading comes before restoring: a backup that cannot be read throws here, while the save
    // still stands as it was.
    const std::string summary = Summary(shelf.Read(backup), CityNames(content));
    // The path stays empty unless the replaced save was damaged and had to be moved aside.
    const std::filesystem::path aside = shelf.Restore(backup, clock.NowLocal());
    std::printf("restored backup %d of %s: %s\n", number, engine::BackupShelf::FormatDate(backup.takenAt).c_str(),
                summary.c_str());
    if (!aside.empty()) std::printf("the damaged save is kept as %s\n", aside.string().c_str());
    return 0;
  }
  if (action == "import") {
    // Read and check the code before anything is touched: a bad code changes nothing.
    engine::SaveEntries entries;
    try {
      // Only a bad code is caught here. A code file that cannot be read throws StoreError, which
      // passes on to the caller.
      entries = engine::DecodeSaveCode(ReadCodeFile(rest[1]));
    } catch (const engine::SaveCodeError& e) {
      std::fprintf(stderr, "firetown save: refused: %s; the save is unchanged\n", e.what());
      return 1;
    }
    RefuseIfHeld(save);
    std::unique_ptr<engine::SqliteStore> store;
    std::filesystem::path aside;
    // There are three ways through. Without a file, `store` stays null and a new save is opened
    // below. A readable save is backed up and its open store is used again. A damaged one is moved
    // aside, and a new save takes its place.
    if (std::filesystem::exists(save)) {
      try {
        store = engine::SqliteStore::Open(save);
        // A save without keys holds nothing to bring back, so it takes no place among the backups.
        if (!store->List().empty()) shelf.Take(*store, clock.NowLocal());
      } catch (const engine::DamagedSaveError&) {
        // The damage may show only while listing or copying, when the store is already open. It is
        // closed here before its file is moved.
        store.reset();
        aside = shelf.SetAside(clock.NowLocal());
      }
    }
    if (!store) store = engine::SqliteStore::Open(save);
    if (!store->ReplaceAll(entries)) return 1;
    std::printf("imported %zu keys: %s\n", entries.size(), Summary(entries, CityNames(content)).c_str());
    if (!aside.empty()) std::printf("the damaged save is kept as %s\n", aside.string().c_str());
    return 0;
  }

  // Reading never creates a save that was not there.
  bool readOnly = action == "list" || action == "get" || action == "export";
  if (readOnly && !std::filesystem::exists(save)) {
    std::fprintf(stderr, "firetown save: no save at %s\n", save.string().c_str());
    return 1;
  }
  // `restore` and `import` have made this check in their own branches; here it covers set, delete
  // and delete-all.
  if (!readOnly) RefuseIfHeld(save);
  if (force && action != "export") throw UsageError("--force goes with export only");
  if (action == "export" && rest.size() == 2) {
    // Checked before the save is opened: nothing is read or written for a refused target.
    const std::filesystem::path target = rest[1];
    std::error_code ec;
    // Both paths go through the same resolving, so they are compared in one form, however the
    // target was typed.
    const auto resolved = engine::ResolvedSavePath(target);
    const auto own = engine::ResolvedSavePath(save);
    // SQLite keeps its write-ahead log and its shared index beside the database under -wal and
    // -shm, and a code written over them could ruin the save as surely as one written over the
    // save. For save.db the refused targets are save.db, save.db-wal, save.db-shm and
    // save.db.lock. --force does not lift this.
    for (const char* suffix : {"", "-wal", "-shm", ".lock"}) {
      if (resolved == std::filesystem::path(own.string() + suffix))
        throw UsageError("'" + rest[1] + "' is the save itself (or its journal): export the code to another file");
    }
    // symlink_status looks at the link itself, so a link that points nowhere counts as existing
    // too and needs --force.
    if (std::filesystem::exists(std::filesystem::symlink_status(target, ec)) && !force)
      throw UsageError("'" + rest[1] + "' exists: give another file, or --force to replace it");
  }
  // Reading commands open the save read-only: nothing in it or beside it changes.
  engine::SqliteStore::Options options;
  options.readOnly = readOnly;
  auto store = engine::SqliteStore::Open(save, options);

  if (action == "list") {
    for (const auto& entry : store->List())
      std::printf("%s\t%s\t%s\n", entry.key.c_str(), engine::TypeName(entry.type()), Show(entry.value).c_str());
    return 0;
  }
  if (action == "get") {
    // The type of KEY is not known beforehand, so the value is looked up in the full list and not
    // through a typed getter.
    for (const auto& entry : store->List()) {
      if (entry.key == rest[1]) {
        std::printf("%s\n", Show(entry.value).c_str());
        return 0;
      }
    }
    std::fprintf(stderr, "firetown save: no key '%s'\n", rest[1].c_str());
    return 1;
  }
  if (action == "export") {
    const std::string code = engine::EncodeSaveCode(EntriesOf(*store));
    if (rest.size() == 1) {
      std::printf("%s\n", code.c_str());
      return 0;
    }
    std::ofstream out(rest[1], std::ios::binary | std::ios::trunc);
    out << code << "\n";
    // Closing writes out what is still buffered, so a full disk may show only now. The stream is
    // therefore tested after it.
    out.close();
    if (!out) throw engine::StoreError("cannot write the code file '" + rest[1] + "'");
    return 0;
  }
  if (action == "set") {
    const std::string& key = rest[1];
    const std::string& type = rest[2];
    const std::string& value = rest[3];
    if (type == "int") {
      // The bounds make the cast exact: 2147483647 is taken, 2147483648 is refused.
      store->SetInt(key, static_cast<int32_t>(ParseInt(value, "int value", INT32_MIN, INT32_MAX)));
    } else if (type == "float") {
      char* end = nullptr;
      float f = std::strtof(value.c_str(), &end);
      // strtof stops at the first character it cannot use, so "1.5x" is refused because `end`
      // falls short of the end of the text. An empty text needs its own test, since there `end`
      // equals both ends. "1e39" overflows to infinity, which isfinite turns away along with
      // "nan".
      if (value.empty() || end != value.c_str() + value.size() || !std::isfinite(f))
        throw UsageError("float value: '" + value + "' is not a finite number");
      store->SetFloat(key, f);
    } else if (type == "string") {
      store->SetString(key, value);
    } else {
      // Thrown before any setter has run, so a mistyped type leaves the key as it was.
      throw UsageError("type must be int, float or string, not '" + type + "'");
    }
  } else if (action == "delete") {
    store->DeleteKey(rest[1]);
  } else {
    if (!store->DeleteAll()) return 1;
    return 0;
  }
  // `set` and `delete` both end here, and the status is that of the flush.
  return store->Flush() ? 0 : 1;
}

}  // namespace app
