/*
 * Builds the store keys that depend on an index and reads stored values back with a check of their
 * form. The text and range readers hand their fallback to the store too, so an absent key comes
 * back equal to the fallback and is accepted before the check, without a warning. A value that
 * fails the check is logged and replaced in the answer only. The stored text stays as it is, so
 * the warning repeats at each read until something overwrites it.
 */
#include "game/core/save_keys.h"

#include <charconv>

#include "engine/log.h"
#include "engine/store/store.h"

namespace game {
namespace {

std::string Compose(std::string_view prefix, int index) {
  std::string key(prefix);
  key += std::to_string(index);
  return key;
}

// City "Foo" and quest 3 give "QuestFoo3", to which the callers add their suffix. Progress already
// saved is found only while this spelling stays the same.
std::string QuestStem(std::string_view cityName, int quest) {
  std::string key = "Quest";
  key += cityName;
  key += std::to_string(quest);
  return key;
}

// The expected text completes "is not ...", so it carries its own article where it needs one.
void WarnWrongForm(std::string_view key, std::string_view stored, std::string_view expected) {
  engine::Log::Warning("saved value '" + std::string(key) + "' = \"" + std::string(stored) +
                       "\" is not " + std::string(expected) + "; using the default");
}

}  // namespace

std::string KeyUnlockLevelMap(int city) { return Compose("UnlockLevelMap", city); }
std::string KeyNewMap(int city) { return Compose("NewMap", city); }
std::string KeyPointXLevelMap(int city) { return Compose("PointXLevelMap", city); }
std::string KeyPointZLevelMap(int city) { return Compose("PointZLevelMap", city); }

std::string KeyQuestCurrent(std::string_view cityName, int quest) {
  return QuestStem(cityName, quest) + "Current";
}
std::string KeyQuestIsDone(std::string_view cityName, int quest) {
  return QuestStem(cityName, quest) + "IsDone";
}

std::string KeyManagerLevel(int manager) { return Compose("ManagerLevel", manager); }
std::string KeyManagerStar(int manager) { return Compose("ManagerStar", manager); }
std::string KeyManagerUnlock(int manager) { return Compose("ManagerUnlock", manager); }

std::string KeyBuildingState(int idBuilding) { return Compose("BuildingState", idBuilding); }
std::string KeyBuildingLevel(int idBuilding) { return Compose("BuildingLevel", idBuilding); }
std::string KeyIDManager(int idBuilding) { return Compose("IDManager", idBuilding); }
std::string KeyCountFireman(int idBuilding) { return Compose("CountFireman", idBuilding); }
std::string KeyIndexFireman(int idBuilding) { return Compose("IndexFireman", idBuilding); }

bool IsMoneyString(std::string_view text) {
  if (text.empty()) return false;
  // "0" passes but "007" does not, which leaves each amount a single spelling.
  if (text.size() > 1 && text[0] == '0') return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string ReadMoney(engine::SavedStore& store, std::string_view key, std::string_view fallback) {
  std::string value = store.GetString(key, fallback);
  // The fallback is the caller's own default (an empty escrow is allowed); only a stored
  // value is checked.
  if (value == fallback || IsMoneyString(value)) return value;
  WarnWrongForm(key, value, "a money string");
  return std::string(fallback);
}

int64_t ReadLong(engine::SavedStore& store, std::string_view key, int64_t fallback) {
  const std::string fallbackText = std::to_string(fallback);
  const std::string value = store.GetString(key, fallbackText);
  if (value == fallbackText) return fallback;
  int64_t parsed = 0;
  const char* end = value.data() + value.size();
  // from_chars stops quietly at the first character it cannot use: "12x" parses as 12, and only
  // the test of ptr against end rejects it. Numbers beyond 64 bits are caught through ec.
  auto [ptr, ec] = std::from_chars(value.data(), end, parsed);
  if (value.empty() || ec != std::errc() || ptr != end) {
    WarnWrongForm(key, value, "a 64-bit decimal integer");
    return fallback;
  }
  return parsed;
}

int32_t ReadIntInRange(engine::SavedStore& store, std::string_view key, int32_t fallback,
                       int32_t lowest, int32_t highest) {
  const int32_t value = store.GetInt(key, fallback);
  // The fallback may lie outside the range: with fallback -1 and range 0 to 5, -1 is returned
  // silently.
  if (value == fallback || (value >= lowest && value <= highest)) return value;
  WarnWrongForm(key, std::to_string(value),
                "between " + std::to_string(lowest) + " and " + std::to_string(highest));
  return fallback;
}

// A stored 2 does not count as on; it is logged and answered with the fallback.
int32_t ReadFlag(engine::SavedStore& store, std::string_view key, int32_t fallback) {
  return ReadIntInRange(store, key, fallback, 0, 1);
}

}  // namespace game
