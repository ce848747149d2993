// Every saved key with every kind of bad value the disk can hold (building 0 burning, so its
// firemen are restored from the save): the game starts, plays,
// restarts and quits on each without a crash, and a value it cannot use is named in a
// warning and read as the default.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/store/sqlite_store.h"
#include "reliability/scale.h"
#include "store/temp_dir.h"
#include "support/shell.h"

namespace {

enum class Kind { Int, Flag, Money, Text, Float };

// One key of each family the game saves (an index or a city name filled in).
struct Key {
  const char* name;
  Kind kind;
  bool readAtStart = true;  // false: read only when a panel opens, so no warning is due here
};

// Flags read "any non-zero is on" (ManagerUnlock: "only 1 is owned"), so every int is a
// value they accept; every other int key has a range and must warn outside it.
const Key kKeys[] = {
    {"TotalMoney", Kind::Money},        {"MoneyOffset", Kind::Money},       {"TotalGold", Kind::Money},
    {"TotalDiamond", Kind::Money},      {"TotalWheel", Kind::Int},          {"UseBoost", Kind::Flag},
    {"RemoveAd", Kind::Flag},           {"LevelFireman", Kind::Int},        {"StarFireman", Kind::Int},
    {"VolumeMusic", Kind::Int},         {"VolumeSound", Kind::Int},         {"ValueZoomCamera", Kind::Float},
    {"OldTime", Kind::Text},            {"TimePlayGame", Kind::Int},        {"NumberPlayGame", Kind::Int},
    {"IndexLevelMap", Kind::Int},       {"IndexBadge", Kind::Int},          {"UnlockLevelMap1", Kind::Flag, false},
    {"NewMap0", Kind::Int},             {"PointXLevelMap0", Kind::Float},   {"PointZLevelMap0", Kind::Float},
    {"QuestCity00Current", Kind::Text}, {"QuestCity00IsDone", Kind::Int},   {"ManagerLevel0", Kind::Int},
    {"ManagerStar0", Kind::Int},        {"ManagerUnlock3", Kind::Flag},     {"BuildingState1", Kind::Int},
    {"BuildingLevel0", Kind::Int},      {"IDManager0", Kind::Int},          {"CountFireman0", Kind::Int},
    {"IndexFireman0", Kind::Text},
};

// A value per kind; unset means the row leaves keys of that kind alone. `warnsFor` lists
// the kinds whose every key must be named in a warning.
struct BadValue {
  const char* what;
  std::optional<engine::StoredValue> forInt, forMoney, forText, forFloat;
  std::vector<Kind> warnsFor;
};

std::vector<BadValue> BadValues() {
  using V = engine::StoredValue;
  const std::string digits500(500, '9');
  return {
      {"empty", V(std::string()), V(std::string()), V(std::string()), V(std::string()), {Kind::Int, Kind::Float}},
      {"non_digit", std::nullopt, V(std::string("12a")), V(std::string("7x")), std::nullopt, {Kind::Money, Kind::Text}},
      {"negative", V(int32_t{-1}), V(std::string("-5")), V(std::string("-5")), V(-1.0f), {Kind::Money}},
      {"int_min", V(int32_t{INT32_MIN}), V(std::string("-2147483648")), V(std::string("-9223372036854775809")),
       V(-3.0e38f), {Kind::Int, Kind::Money}},
      {"int_max", V(int32_t{INT32_MAX}), V(std::string("2147483647")), V(std::string("9223372036854775808")),
       V(3.0e38f), {}},
      {"digits_500", std::nullopt, V(digits500), V(digits500), std::nullopt, {Kind::Text}},
      {"nan", std::nullopt, std::nullopt, std::nullopt, V(std::nanf("")), {Kind::Float}},
      {"wrong_type", V(std::string("7")), V(int32_t{7}), V(int32_t{7}), V(std::string("0.5")),
       {Kind::Int, Kind::Flag, Kind::Money, Kind::Text, Kind::Float}},
      {"long_string", std::nullopt, V(std::string(100000, '1')), V(std::string(100000, ';')), std::nullopt, {Kind::Text}},
      {"not_utf8", std::nullopt, V(std::string("\xff\xfe")), V(std::string("\xc0\x80")), std::nullopt,
       {Kind::Money, Kind::Text}},
  };
}

const std::optional<engine::StoredValue>& ValueFor(const BadValue& row, Kind kind) {
  switch (kind) {
    case Kind::Int:
    case Kind::Flag: return row.forInt;
    case Kind::Money: return row.forMoney;
    case Kind::Text: return row.forText;
    case Kind::Float: return row.forFloat;
  }
  return row.forInt;
}

class BadSavedValues : public ::testing::TestWithParam<BadValue> {};

// The figures of every row run in this process, printed once at its end as the other
// reliability runs print theirs.
struct BadValueCounts {
  int rows = 0, values = 0, started = 0, named = 0;
};
BadValueCounts gBadValues;

class BadValueFigures : public ::testing::Environment {
 public:
  void TearDown() override {
    if (gBadValues.rows == 0) return;
    reliability::Figures("bad values", std::to_string(gBadValues.values) + " bad stored values in " +
                                           std::to_string(gBadValues.rows) + " saves, " +
                                           std::to_string(gBadValues.started) + " saves played without a crash, " +
                                           std::to_string(gBadValues.named) + " values named in a warning");
  }
};
[[maybe_unused]] const ::testing::Environment* const kBadValueFigures =
    ::testing::AddGlobalTestEnvironment(new BadValueFigures);

TEST_P(BadSavedValues, TheGameRunsAndNamesEveryValueItCannotUse) {
  const BadValue& row = GetParam();
  TempDir dir;
  const auto save = dir.path() / "save.db";
  {
    auto store = engine::SqliteStore::Open(save);
    // Building 0 on fire: its firemen keys are read only then.
    store->SetInt("BuildingState0", 1);
    for (const Key& key : kKeys) {
      const auto& value = ValueFor(row, key.kind);
      if (!value) continue;
      if (const auto* i = std::get_if<int32_t>(&*value)) store->SetInt(key.name, *i);
      if (const auto* f = std::get_if<float>(&*value)) store->SetFloat(key.name, *f);
      if (const auto* s = std::get_if<std::string>(&*value)) store->SetString(key.name, *s);
      ++gBadValues.values;
    }
    ASSERT_TRUE(store->Flush());
    ++gBadValues.rows;
  }
  const auto script = dir.path() / "play.json";
  // Taps on the town and the HUD, a restart that reads the save written back, more play.
  std::ofstream(script) << R"({"steps": [{"wait": 2}, {"tap": [360, 640]}, {"wait": 1}, {"tap": [360, 1220]},
      {"wait": 2}, {"key": "back"}, {"restart": true}, {"wait": 3}, {"tap": [200, 500]}, {"wait": 1}]})";
  const ShellRun run = Shell(Quote(FIRETOWN_BINARY) + " sim --save " + Quote(save.string()) +
                             " --seed 3 --clock 1700000000 --script " + Quote(script.string()));
  EXPECT_EQ(run.status, 0) << run.output.substr(0, 4000);
  EXPECT_EQ(run.output.find("runtime error"), std::string::npos) << run.output.substr(0, 4000);
  if (run.status == 0 && run.output.find("runtime error") == std::string::npos) ++gBadValues.started;
  for (const Key& key : kKeys) {
    if (!ValueFor(row, key.kind)) continue;
    if (run.output.find("saved value '" + std::string(key.name) + "'") != std::string::npos) ++gBadValues.named;
    bool mustWarn = false;
    for (Kind k : row.warnsFor) mustWarn |= k == key.kind;
    if (!mustWarn || !key.readAtStart) continue;
    EXPECT_NE(run.output.find("saved value '" + std::string(key.name) + "'"), std::string::npos)
        << key.name << " was read without a warning";
  }
}

INSTANTIATE_TEST_SUITE_P(Table, BadSavedValues, ::testing::ValuesIn(BadValues()),
                         [](const auto& info) { return std::string(info.param.what); });

// More firemen arrived than the fire needs is no state the game writes: it reads as none,
// with a warning, before any slot arithmetic.
TEST(BadSavedValues, AFiremanCountBeyondTheFireIsRefused) {
  for (const int32_t count : {5, -1, INT32_MAX, INT32_MIN}) {
    SCOPED_TRACE(count);
    TempDir dir;
    const auto save = dir.path() / "save.db";
    {
      auto store = engine::SqliteStore::Open(save);
      store->SetInt("BuildingState0", 1);
      store->SetInt("CountFireman0", count);
      ASSERT_TRUE(store->Flush());
    }
    const ShellRun run = Shell(Quote(FIRETOWN_BINARY) + " sim --save " + Quote(save.string()) +
                               " --clock 1700000000 --dump");
    EXPECT_EQ(run.status, 0) << run.output.substr(0, 2000);
    EXPECT_NE(run.output.find("saved value 'CountFireman0' = \"" + std::to_string(count) + "\" is not between 0 and "),
              std::string::npos)
        << run.output.substr(0, 2000);
    EXPECT_NE(run.output.find("\"countFireman\": 0"), std::string::npos);
  }
}

}  // namespace
