// firetown save: inspect and edit a save through the game's own store code, for support,
// designers and tests. Every write is flushed before the command ends.
#include <cmath>
#include <cstdio>
#include <string>

#include "app/cli.h"
#include "app/paths.h"
#include "engine/store/sqlite_store.h"

namespace app {
namespace {

const char* kSaveHelp =
    "usage: firetown save [--save PATH] ACTION\n"
    "\n"
    "Actions:\n"
    "  list                          every key with its type and value, one per line\n"
    "  get KEY                       the value of KEY (exit 1 when absent)\n"
    "  set KEY int|float|string VALUE   write KEY with that type\n"
    "  delete KEY                    remove KEY\n"
    "  delete-all                    remove every key (a fresh start)\n"
    "\n"
    "  --save PATH   save file (default: $XDG_DATA_HOME/firetown/save.db)\n"
    "\n"
    "Close the game first: the game keeps values in memory and writes them back.\n";

std::string Show(const engine::StoredValue& value) {
  switch (value.index()) {
    case 0: return std::to_string(std::get<int32_t>(value));
    case 1: {
      char text[64];
      std::snprintf(text, sizeof text, "%.9g", static_cast<double>(std::get<float>(value)));
      return text;
    }
    default: return std::get<std::string>(value);
  }
}

}  // namespace

int RunSave(Args args) {
  if (args.Flag("--help") || args.Flag("-h")) {
    std::fputs(kSaveHelp, stdout);
    return 0;
  }
  auto path = args.Value("--save");
  std::filesystem::path save = path ? std::filesystem::path(*path) : DefaultSave();
  std::vector<std::string> rest = args.Rest();
  if (rest.empty()) throw UsageError("an action is needed: list, get, set, delete or delete-all");
  const std::string action = rest[0];
  auto need = [&](size_t count, const char* form) {
    if (rest.size() != count) throw UsageError(std::string("usage: firetown save ") + form);
  };

  if (action == "list") need(1, "list");
  else if (action == "get") need(2, "get KEY");
  else if (action == "set") need(4, "set KEY int|float|string VALUE");
  else if (action == "delete") need(2, "delete KEY");
  else if (action == "delete-all") need(1, "delete-all");
  else throw UsageError("unknown action '" + action + "'");

  // Reading never creates a save that was not there.
  bool readOnly = action == "list" || action == "get";
  if (readOnly && !std::filesystem::exists(save)) {
    std::fprintf(stderr, "firetown save: no save at %s\n", save.string().c_str());
    return 1;
  }
  auto store = engine::SqliteStore::Open(save);

  if (action == "list") {
    for (const auto& entry : store->List())
      std::printf("%s\t%s\t%s\n", entry.key.c_str(), engine::TypeName(entry.type()), Show(entry.value).c_str());
    return 0;
  }
  if (action == "get") {
    for (const auto& entry : store->List()) {
      if (entry.key == rest[1]) {
        std::printf("%s\n", Show(entry.value).c_str());
        return 0;
      }
    }
    std::fprintf(stderr, "firetown save: no key '%s'\n", rest[1].c_str());
    return 1;
  }
  if (action == "set") {
    const std::string& key = rest[1];
    const std::string& type = rest[2];
    const std::string& value = rest[3];
    if (type == "int") {
      store->SetInt(key, static_cast<int32_t>(ParseInt(value, "int value", INT32_MIN, INT32_MAX)));
    } else if (type == "float") {
      char* end = nullptr;
      float f = std::strtof(value.c_str(), &end);
      if (value.empty() || end != value.c_str() + value.size() || !std::isfinite(f))
        throw UsageError("float value: '" + value + "' is not a finite number");
      store->SetFloat(key, f);
    } else if (type == "string") {
      store->SetString(key, value);
    } else {
      throw UsageError("type must be int, float or string, not '" + type + "'");
    }
  } else if (action == "delete") {
    store->DeleteKey(rest[1]);
  } else {
    if (!store->DeleteAll()) return 1;
    return 0;
  }
  return store->Flush() ? 0 : 1;
}

}  // namespace app
