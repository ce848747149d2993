#pragma once
// What a save holds in the player's words: its money, its city and its managers. Shown for
// a backup on the restore panel and for a pasted code before it replaces the game, and by
// `firetown save backups`.
#include <string>
#include <vector>

#include "engine/store/store.h"

namespace game {

struct SaveSummary {
  std::string money;  // the short display form, "$12.5K"
  int cityIndex = 0;
  std::string city;   // the city's name, or "city N" when the names are not known
  int managers = 0;   // manager cards owned
};

// `cityNames` in city-list order (may be empty). Values of the wrong form are shown as the
// game would read them: the default.
SaveSummary SummariseSave(const engine::SaveEntries& entries, const std::vector<std::string>& cityNames);
// "$12.5K · Harbor Bay · 3 managers"
std::string DescribeSave(const SaveSummary& summary);

}  // namespace game
