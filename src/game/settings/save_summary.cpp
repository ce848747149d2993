/*
 * Turns save entries into a short summary of money, city and managers, then into one line of text.
 * Entries that are absent or of another type leave the defaults in place.
 */
#include "game/settings/save_summary.h"

#include "game/bignum/string_math.h"
#include "game/core/save_keys.h"
#include "game/core/scene_helpers.h"

namespace game {

SaveSummary SummariseSave(const engine::SaveEntries& entries, const std::vector<std::string>& cityNames) {
  SaveSummary summary;
  std::string money = "10000";  // GameManager's default wallet
  if (auto it = entries.find(kKeyTotalMoney); it != entries.end()) {
    if (const auto* text = std::get_if<std::string>(&it->second)) money = *text;
  }
  try {
    summary.money = ShortAmount(money, true);
  } catch (const std::exception&) {
    // An amount that cannot be formatted still gives a summary, so the rest stays readable.
    summary.money = "$?";
  }
  if (auto it = entries.find(kKeyIndexLevelMap); it != entries.end()) {
    if (const auto* index = std::get_if<int32_t>(&it->second)) summary.cityIndex = *index;
  }
  const bool named = summary.cityIndex >= 0 && static_cast<size_t>(summary.cityIndex) < cityNames.size();
  // Widened before adding 1, so the largest int32 cannot overflow. Index 4 with three names gives
  // "city 5".
  summary.city = named ? cityNames[static_cast<size_t>(summary.cityIndex)] : "city " + std::to_string(int64_t{summary.cityIndex} + 1);
  const std::string unlock = "ManagerUnlock";
  // Keys are sorted, so those sharing the prefix are neighbours and the loop ends at the first
  // other key.
  for (auto it = entries.lower_bound(unlock); it != entries.end() && it->first.rfind(unlock, 0) == 0; ++it) {
    const auto* owned = std::get_if<int32_t>(&it->second);
    if (owned != nullptr && *owned == 1) ++summary.managers;
  }
  return summary;
}

std::string DescribeSave(const SaveSummary& summary) {
  return summary.money + " \u00b7 " + summary.city + " \u00b7 " + std::to_string(summary.managers) +
         (summary.managers == 1 ? " manager" : " managers");
}

}  // namespace game
