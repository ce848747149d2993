#pragma once
// Every key of the saved-state store in one place, and the readers that check a stored
// value's form. Keys built from an index append it in plain decimal ("UnlockLevelMap12").
//
// A stored value of the wrong form never stops a load: the reader answers the fallback and
// logs one warning naming the key (the store itself does the same for a value stored with
// another type), and the game goes on with that default.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class SavedStore;
}

namespace game {

// ---- wallet and settings ----
inline constexpr const char* kKeyTotalMoney = "TotalMoney";
inline constexpr const char* kKeyMoneyOffset = "MoneyOffset";
inline constexpr const char* kKeyTotalGold = "TotalGold";
inline constexpr const char* kKeyTotalDiamond = "TotalDiamond";
inline constexpr const char* kKeyTotalWheel = "TotalWheel";
inline constexpr const char* kKeyUseBoost = "UseBoost";
inline constexpr const char* kKeyRemoveAd = "RemoveAd";
inline constexpr const char* kKeyLevelFireman = "LevelFireman";
inline constexpr const char* kKeyStarFireman = "StarFireman";
inline constexpr const char* kKeyVolumeMusic = "VolumeMusic";
inline constexpr const char* kKeyVolumeSound = "VolumeSound";
inline constexpr const char* kKeyVibration = "Vibration";  // int 1 on (default), 0 off
inline constexpr const char* kKeyValueZoomCamera = "ValueZoomCamera";
inline constexpr const char* kKeyOldTime = "OldTime";
// Seconds of double income left (a float; 0 when it is off), so a relaunch keeps the boost.
inline constexpr const char* kKeyRunTimeXIncome = "RunTimeXIncome";
inline constexpr const char* kKeyTimePlayGame = "TimePlayGame";
inline constexpr const char* kKeyNumberPlayGame = "NumberPlayGame";

// ---- cities ----
inline constexpr const char* kKeyIndexLevelMap = "IndexLevelMap";
inline constexpr const char* kKeyIndexBadge = "IndexBadge";
std::string KeyUnlockLevelMap(int city);
std::string KeyNewMap(int city);
std::string KeyPointXLevelMap(int city);
std::string KeyPointZLevelMap(int city);

// ---- quests: the city's scene object name, then the quest index ----
std::string KeyQuestCurrent(std::string_view cityName, int quest);
std::string KeyQuestIsDone(std::string_view cityName, int quest);

// ---- managers, by roster index ----
std::string KeyManagerLevel(int manager);
std::string KeyManagerStar(int manager);
std::string KeyManagerUnlock(int manager);

// ---- buildings, by idBuilding ----
std::string KeyBuildingState(int idBuilding);
std::string KeyBuildingLevel(int idBuilding);
std::string KeyIDManager(int idBuilding);
std::string KeyCountFireman(int idBuilding);
std::string KeyIndexFireman(int idBuilding);

// ---- readers ----
// True for a canonical money string: digits only, no leading zero, "0" for zero.
bool IsMoneyString(std::string_view text);
// A money string stored as text; fallback when absent or not canonical.
std::string ReadMoney(engine::SavedStore& store, std::string_view key, std::string_view fallback);
// A 64-bit integer stored as decimal text ("OldTime", quest progress).
int64_t ReadLong(engine::SavedStore& store, std::string_view key, int64_t fallback);
// An int that must lie in [lowest, highest].
int32_t ReadIntInRange(engine::SavedStore& store, std::string_view key, int32_t fallback,
                       int32_t lowest, int32_t highest);
// A flag: 0 or 1.
int32_t ReadFlag(engine::SavedStore& store, std::string_view key, int32_t fallback);

}  // namespace game
