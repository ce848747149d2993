/*
 * Turns roster values into the texts, icons and lit stars that the staff panels display. The
 * functions keep no state between calls, and the enum and country lookups answer an index out of
 * range with an empty string.
 */
#include "game/staff/staff_helpers.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/reflect.h"

namespace game {

std::string ClassText(ClassManager classType) {
  const auto& names = engine::EnumNames<ClassManager>::names;
  const int index = static_cast<int>(classType);
  if (index < 0 || index >= static_cast<int>(std::size(names))) return "";
  std::string text(names[index]);
  // toupper is undefined for negative char values, hence the cast to unsigned char first.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string SkillText(SkillManagement skill) {
  const auto& names = engine::EnumNames<SkillManagement>::names;
  const int index = static_cast<int>(skill);
  if (index < 0 || index >= static_cast<int>(std::size(names))) return "";
  std::string text(names[index]);
  for (char& c : text)
    if (c == '_') c = ' ';
  return text;
}

std::string SpeedText(float value) {
  // nearbyint rounds halves to the even neighbour in the default rounding mode.
  const float rounded = std::nearbyint(value * 100.0f) / 100.0f;
  char buffer[64];
  // Without a precision argument to_chars writes the fewest digits that read back as the same
  // float: 3 gives "3" and 2.5 gives "2.5".
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed);
  if (result.ec != std::errc{}) return "0";
  return std::string(buffer, result.ptr);
}

std::string CountryIcon(const GameManager& gm, int flag) {
  if (flag < 0 || flag >= static_cast<int>(gm.listCountry.size())) return "";
  return gm.listCountry[flag].iconCountry;
}

void ShowStars(const std::vector<engine::Object*>& stars, int count, bool litIsChild0) {
  // With five stars and a count of 3, indexes 0 to 2 light up and 3 and 4 go dark.
  for (int k = 0; k < static_cast<int>(stars.size()); ++k) {
    engine::Object* star = stars[k];
    if (star != nullptr && litIsChild0) star = star->Child(0);
    if (star != nullptr) star->SetActive(k < count);
  }
}

}  // namespace game
