/*
 * Defines plain data for a roster of characters and a table of countries, with the two enums a
 * roster entry refers to. Each struct lists its fields to an engine::Reflector under fixed text
 * names, and the specialisations at the end supply the texts of the enum values. An entry points
 * to its country by position, so reordering the country list changes the flag of existing entries.
 */
#pragma once
// The manager roster records. GameManager owns the lists; the content fills them.
#include <string>
#include <vector>

#include "engine/reflect.h"

namespace game {

enum class ClassManager { Normal = 0, Rare = 1, Epic = 2, Legendary = 3 };

// The building kinds a manager is said to run (shown only; placement is not limited by it).
enum class SkillManagement {
  // Values run on from 0 without gaps, up to 17 for School_Management; a new kind goes at the end,
  // with its text added at the same place in EnumNames below, or the later values shift.
  Grocery_Management = 0,
  Restaurant_Management,
  Hospital_Management,
  Bakery_Management,
  Food_Management,
  Supermarket_Management,
  Jewelery_Management,
  Beverage_Management,
  Library_Management,
  Hotel_Management,
  HairSalon_Management,
  Cosmetic_Management,
  Fashion_Management,
  ToyStore_Management,
  Pharmacy_Management,
  Bank_Management,
  Sports_Management,
  School_Management,
};

struct ManagerCharacter {
  int idManager = 0;  // equals the position in the roster
  std::string nameManager;
  std::string iconHead;      // sprites
  std::string iconFull;
  std::string iconHeadNoBG;
  int level = 1;
  int star = 0;
  int flag = 0;              // index into the country list
  // Amounts are decimal text, like the wallet balances, so they are not bound by the range of an
  // int.
  std::string income = "0";  // income per level
  std::string upgrade = "0"; // upgrade cost per level
  ClassManager classType = ClassManager::Normal;
  std::vector<SkillManagement> listIdSkill;
  bool unlocked = false;

  ManagerCharacter() = default;
  // Neighbouring parameters share types (three sprite names, then level, star and flag), so a call
  // with two of them swapped still compiles.
  ManagerCharacter(int idInput, std::string nameInput, std::string iconHeadInput,
                   std::string iconFullInput, std::string iconHeadNoBGInput, int levelInput,
                   int starInput, int flagInput, std::string incomeInput, std::string upgradeInput,
                   ClassManager classInput, std::vector<SkillManagement> listSkillInput,
                   bool unlockInput)
      : idManager(idInput),
        nameManager(std::move(nameInput)),
        iconHead(std::move(iconHeadInput)),
        iconFull(std::move(iconFullInput)),
        iconHeadNoBG(std::move(iconHeadNoBGInput)),
        level(levelInput),
        star(starInput),
        flag(flagInput),
        income(std::move(incomeInput)),
        upgrade(std::move(upgradeInput)),
        classType(classInput),
        listIdSkill(std::move(listSkillInput)),
        unlocked(unlockInput) {}

  // The quoted names are independent of the members: renaming a member alone leaves its key
  // unchanged. The two amounts go through Money instead of Field although they are strings too.
  void Reflect(engine::Reflector& r) {
    r.Field("idManager", idManager);
    r.Field("nameManager", nameManager);
    r.Field("iconHead", iconHead);
    r.Field("iconFull", iconFull);
    r.Field("iconHeadNoBG", iconHeadNoBG);
    r.Field("level", level);
    r.Field("star", star);
    r.Field("flag", flag);
    r.Money("income", income);
    r.Money("upgrade", upgrade);
    r.Field("classType", classType);
    r.Field("listIdSkill", listIdSkill);
    r.Field("unlocked", unlocked);
  }
};

struct CountryCharacter {
  std::string nameCountry;
  std::string iconCountry;  // flag sprite

  CountryCharacter() = default;
  CountryCharacter(std::string nameInput, std::string iconInput)
      : nameCountry(std::move(nameInput)), iconCountry(std::move(iconInput)) {}

  void Reflect(engine::Reflector& r) {
    r.Field("nameCountry", nameCountry);
    r.Field("iconCountry", iconCountry);
  }
};

}  // namespace game

template <>
struct engine::EnumNames<game::ClassManager> {
  static constexpr std::string_view names[] = {"Normal", "Rare", "Epic", "Legendary"};
};

template <>
struct engine::EnumNames<game::SkillManagement> {
  // Texts stand in the order of the enumerators, so the position equals the value:
  // Hotel_Management is 9 and names[9] is its text.
  static constexpr std::string_view names[] = {
      "Grocery_Management",  "Restaurant_Management", "Hospital_Management",
      "Bakery_Management",   "Food_Management",       "Supermarket_Management",
      "Jewelery_Management", "Beverage_Management",   "Library_Management",
      "Hotel_Management",    "HairSalon_Management",  "Cosmetic_Management",
      "Fashion_Management",  "ToyStore_Management",   "Pharmacy_Management",
      "Bank_Management",     "Sports_Management",     "School_Management"};
};
