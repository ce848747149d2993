/*
 * Checks the content tables in two stages and returns what it found as a list of problems. First
 * the JSON and CSV files are read and judged on their own: fields, columns, and the kind of value
 * in the cells. Then, if a scene with a GameManager is at hand, the values are compared with those
 * in the scene, matching rows to buildings, quests and managers by position. TableCheck gathers
 * the problems of both stages, and its cell checks report for themselves, so callers need only the
 * true or false result.
 */
#include "game/content_check/tables_check.h"

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/content/json_text.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/world.h"
#include "game/buildings/building_manager.h"
#include "game/core/city.h"
#include "game/core/game_manager.h"
#include "game/core/manager.h"
#include "game/core/quest.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::ContentError;

constexpr const char* kRegenerate = ": regenerate the content (python3 tools/gen_content.py)";

// One data line of a CSV table. line counts from 1 with the header included, as an editor shows
// it, and cells is keyed by column name.
struct Row {
  int line = 0;
  std::map<std::string, std::string> cells;
};

// One CSV record per line; a quoted cell may hold commas and doubled quotes.
std::vector<std::string> SplitCsv(const std::string& line) {
  // Starts with one empty cell so that back() is valid from the first character. An empty line
  // therefore yields a single empty cell, which Csv takes as a blank line.
  std::vector<std::string> cells(1);
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      // A doubled quote inside quotes stands for one quote, and the second is skipped. The record
      // "a ""b"", c",5 gives two cells: a "b", c and then 5.
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        cells.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        cells.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      // A comma opens the next cell at once, so "a," gives two cells, the second empty, and the
      // cell count still matches the header.
      cells.emplace_back();
    } else if (c != '\r') {
      cells.back() += c;
    }
  }
  // Spaces at both ends are dropped from every cell, quoted ones too; tabs are kept.
  for (auto& cell : cells) {
    while (!cell.empty() && cell.front() == ' ') cell.erase(cell.begin());
    while (!cell.empty() && cell.back() == ' ') cell.pop_back();
  }
  return cells;
}

// Reads tables from one folder and collects problems. Nothing is thrown for bad content: a reader
// returns what it could use, and a check returns false after adding its problem.
class TableCheck {
 public:
  explicit TableCheck(fs::path dir) : dir_(std::move(dir)) {}

  // Every problem in this class is added through here, which puts "tables/" before the file name.
  // The place is a line for CSV and a path for JSON.
  void At(const std::string& file, const std::string& place, const std::string& message) {
    problems.push_back({"tables/" + file, place, message});
  }
  static std::string Line(int n) { return "line " + std::to_string(n); }

  // Returns the rows whose cell count matches the header. Each returned row has every name of
  // columns as a key, and the cell checks rely on this, since cells.at throws for a name that is
  // not there.
  std::vector<Row> Csv(const std::string& file, const std::vector<std::string>& columns) {
    std::vector<Row> rows;
    // Opened as binary, so a file with Windows line ends keeps its '\r', which SplitCsv drops
    // outside quotes.
    std::ifstream in(dir_ / file, std::ios::binary);
    if (!in) {
      At(file, "", "missing (every table of tables/ is needed)");
      return rows;
    }
    std::string text;
    int n = 0;
    std::vector<std::string> header;
    while (std::getline(in, text)) {
      ++n;
      // A spreadsheet may save the file with a byte-order mark.
      if (n == 1 && text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
      std::vector<std::string> cells = SplitCsv(text);
      if (n == 1) {
        // Names and order must both match. With another header the cells could not be tied to
        // their columns, so no rows are returned and only this problem is reported for the file.
        if (cells != columns) {
          std::string want;
          for (const auto& c : columns) want += (want.empty() ? "" : ",") + c;
          At(file, Line(1), "the columns must be " + want);
          return {};
        }
        continue;
      }
      if (cells.size() == 1 && cells[0].empty()) continue;  // a blank line between groups
      // Such a row is left out and reading goes on, so several bad lines are reported in one run.
      // The line count has already moved on, which keeps later line numbers right.
      if (cells.size() != columns.size()) {
        At(file, Line(n), std::to_string(cells.size()) + " cells where the header names " + std::to_string(columns.size()));
        continue;
      }
      Row row{n, {}};
      for (size_t i = 0; i < columns.size(); ++i) row.cells[columns[i]] = cells[i];
      rows.push_back(std::move(row));
    }
    if (n == 0) At(file, Line(1), "empty: the first line names the columns");
    return rows;
  }

  // Empty when the file is missing or is not JSON, and the problem has then been added. A value
  // returned here may still be of any JSON type, so callers test for an object or a list.
  std::optional<nlohmann::json> Json(const std::string& file) {
    std::ifstream in(dir_ / file, std::ios::binary);
    if (!in) {
      At(file, "", "missing (every table of tables/ is needed)");
      return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    engine::JsonText parsed = engine::ParseJsonText(text.str());
    if (parsed.error) {
      At(file, parsed.error->place, "not JSON: " + parsed.error->message);
      return std::nullopt;
    }
    return std::move(parsed.doc);
  }

  // The fields of one JSON object: every one named, none unknown.
  void Fields(const std::string& file, const std::string& where, const nlohmann::json& object,
              const std::vector<std::string>& fields) {
    // An empty where means the whole document, which is reported as "/".
    if (!object.is_object()) {
      At(file, where.empty() ? "/" : where, "must be an object");
      return;
    }
    for (const auto& f : fields)
      if (!object.contains(f)) At(file, where + "/" + f, "missing");
    for (auto it = object.begin(); it != object.end(); ++it)
      if (std::find(fields.begin(), fields.end(), it.key()) == fields.end()) At(file, where + "/" + it.key(), "unknown field");
  }

  // Checks a cell; returns false (reported) when it is not of its kind.
  bool Whole(const std::string& file, const Row& row, const std::string& column, long long minimum) {
    const std::string& v = row.cells.at(column);
    // Digits only, so signs, decimals and inner spaces are refused. At most 18 digits are allowed,
    // which always fit a long long, and stoll below runs only when this has passed, so it cannot
    // throw.
    bool ok = !v.empty() && v.find_first_not_of("0123456789") == std::string::npos && v.size() < 19;
    if (ok) ok = std::stoll(v) >= minimum;
    if (!ok) At(file, Line(row.line), column + ": '" + v + "' is not a whole number of " + std::to_string(minimum) + " or more");
    return ok;
  }
  bool Filled(const std::string& file, const Row& row, const std::string& column) {
    const bool ok = !row.cells.at(column).empty();
    if (!ok) At(file, Line(row.line), column + ": empty");
    return ok;
  }
  bool Positive(const std::string& file, const Row& row, const std::string& column) {
    const std::string& v = row.cells.at(column);
    char* end = nullptr;
    const double d = v.empty() ? 0 : std::strtod(v.c_str(), &end);
    // strtod stops at the first character it cannot use, so the whole cell must have been read:
    // "2.5s" is refused. It also accepts "inf" and "nan", which isfinite turns away.
    const bool ok = !v.empty() && end == v.c_str() + v.size() && std::isfinite(d) && d > 0;
    if (!ok) At(file, Line(row.line), column + ": '" + v + "' is not a number above 0");
    return ok;
  }
  template <class E>
  bool Named(const std::string& file, const Row& row, const std::string& column, const std::string& what) {
    // Compares with the names registered for the enum E, letter for letter, so a difference in
    // case fails. The message lists every known name.
    const std::string& v = row.cells.at(column);
    for (std::string_view name : engine::EnumNames<E>::names)
      if (name == v) return true;
    std::string known;
    for (std::string_view name : engine::EnumNames<E>::names) known += (known.empty() ? "" : ", ") + std::string(name);
    At(file, Line(row.line), column + ": '" + v + "' is not " + what + " (known: " + known + ")");
    return false;
  }

  // A table's value against the scene's.
  void Same(const std::string& file, const std::string& place, const std::string& column, const std::string& table,
            const std::string& scene, const std::string& sceneField) {
    // Compares text, not values: "1.50" and "1.5" would count as different. Callers with decimal
    // cells bring both sides to one form first, with NumberCell and Number.
    if (table == scene) return;
    At(file, place, (column.empty() ? "" : column + ": ") + table + " here, but the scene has " + scene + " (" + sceneField + ")" +
                        kRegenerate);
  }

  std::vector<ContentError> problems;

 private:
  fs::path dir_;
};

// Prints with the stream's default of six significant digits. That hides the rounding of a value
// held as a float: 0.1 stored that way still prints as "0.1".
std::string Number(double v) {
  std::ostringstream text;
  text << v;
  return text.str();
}

// Rewrites a numeric cell as Number prints it, so "12.0" becomes "12" and equals a scene value of
// 12. Text that is not a number all through comes back unchanged.
std::string NumberCell(const std::string& cell) {
  char* end = nullptr;
  const double d = std::strtod(cell.c_str(), &end);
  return end == cell.c_str() + cell.size() ? Number(d) : cell;
}

// The enum value is used as an index into its names, which must therefore stand in the order of
// the enumerators, counted from 0. A value past the end prints as its number.
template <class E>
std::string NameOf(E value) {
  const auto i = static_cast<size_t>(value);
  const auto& names = engine::EnumNames<E>::names;
  return i < std::size(names) ? std::string(names[i]) : std::to_string(i);
}

// Returns the first GameManager among the world's components, or null when there is none.
GameManager* FindGame(engine::World& world) {
  for (engine::Component* c : world.Components())
    if (auto* gm = c->As<GameManager>()) return gm;
  return nullptr;
}

}  // namespace

// scene may be null, and then the tables are checked only on their own. A content folder without
// tables/ has no problems, but once the folder exists, each table read below must be in it.
std::vector<ContentError> CheckTables(const fs::path& contentDir, engine::World* scene) {
  std::error_code ec;
  if (!fs::is_directory(contentDir / "tables", ec)) return {};
  TableCheck check(contentDir / "tables");

  // The JSON tables: they read, and name their fields.
  auto economy = check.Json("economy.json");
  if (economy)
    check.Fields("economy.json", "", *economy,
                 {"startMoney", "moneyCallFirecar", "upgradeFireman", "costX2ComeBack", "costBlueBox", "costGoldBox",
                  "maxGoldReward", "maxDiamondReward", "maxUpgradeReward", "maxWheelReward", "costAutoEarnMinimum",
                  "costAutoEarnBurnMultiple", "levelManagerCanAuto", "managerClasses"});
  auto pacing = check.Json("pacing.json");
  if (pacing) check.Fields("pacing.json", "", *pacing, {"timeXIncome", "speedUp", "fireTruckSpeed", "bankTruckSpeed"});
  if (auto ads = check.Json("ads.json")) {
    check.Fields("ads.json", "", *ads, {"network", "controller"});
    if (ads->is_object() && ads->contains("network"))
      check.Fields("ads.json", "/network", (*ads)["network"],
                   {"fillRate", "loadSeconds", "failPattern", "rewardedSeconds", "interstitialSeconds"});
  }
  // Stays 0 when cities.json gives no usable list. cityOf then skips its upper bound, so one
  // broken file does not make every row's city look wrong.
  size_t cities = 0;
  if (auto list = check.Json("cities.json")) {
    if (!list->is_array() || list->empty()) {
      check.At("cities.json", "/", "must be a list with one object per city");
    } else {
      cities = list->size();
      for (size_t i = 0; i < list->size(); ++i)
        check.Fields("cities.json", "/" + std::to_string(i), (*list)[i],
                     {"object", "name", "badge", "ground", "buildingIdBase", "roads"});
    }
  }

  // The CSV tables: cell by cell.
  const std::string B = "buildings.csv", Q = "quests.csv", R = "roster.csv";
  std::vector<Row> buildings =
      check.Csv(B, {"city", "name", "business", "burnPrice", "firemen", "profit", "cycleSeconds", "upgradePrice", "fireSeconds"});
  std::vector<Row> quests = check.Csv(Q, {"city", "text", "type", "building", "target", "reward", "rewardValue", "rewardManager"});
  std::vector<Row> roster = check.Csv(R, {"name", "class", "country", "skills"});
  // Gives the row's city index, or -1 once the problem has been reported. With 3 cities, 0 to 2
  // are accepted.
  auto cityOf = [&](const std::string& file, const Row& row) {
    if (!check.Whole(file, row, "city", 0)) return -1;
    const int city = std::stoi(row.cells.at("city"));
    if (cities > 0 && city >= static_cast<int>(cities)) {
      check.At(file, TableCheck::Line(row.line),
               "city: " + row.cells.at("city") + " is not a city of cities.json (0 to " + std::to_string(cities - 1) + ")");
      return -1;
    }
    return city;
  };
  const size_t before = check.problems.size();
  // Rows grouped by city, in file order, which is the order used against the scene. The pointers
  // lead into buildings and quests, so those vectors must not be changed from here on.
  std::map<int, std::vector<const Row*>> buildingsOf, questsOf;
  for (const Row& row : buildings) {
    const int city = cityOf(B, row);
    bool ok = check.Filled(B, row, "name") && city >= 0;
    // The check stands to the left of "&& ok" in this and the following lines so that it always
    // runs. The other way round, the first bad cell would hide the rest of the row's problems.
    ok = check.Named<SkillManagement>(B, row, "business", "a business") && ok;
    for (const char* c : {"burnPrice", "profit", "upgradePrice"}) ok = check.Whole(B, row, c, 0) && ok;
    ok = check.Whole(B, row, "firemen", 1) && ok;
    ok = check.Whole(B, row, "fireSeconds", 1) && ok;
    ok = check.Positive(B, row, "cycleSeconds") && ok;
    if (ok) buildingsOf[city].push_back(&row);
  }
  for (const Row& row : quests) {
    const int city = cityOf(Q, row);
    bool ok = check.Filled(Q, row, "text") && city >= 0;
    ok = check.Named<TypeQuest>(Q, row, "type", "a quest type") && ok;
    ok = check.Named<TypeReward>(Q, row, "reward", "a reward") && ok;
    ok = check.Whole(Q, row, "target", 1) && ok;
    // A reward value of 0 is allowed, while the target above must be at least 1.
    ok = check.Whole(Q, row, "rewardValue", 0) && ok;
    if (ok) questsOf[city].push_back(&row);
  }
  for (const Row& row : roster) {
    check.Filled(R, row, "name");
    check.Named<ClassManager>(R, row, "class", "a manager class");
    // Splits the cell at white space, so several spaces in a row do not produce empty skills.
    std::istringstream skills(row.cells.at("skills"));
    int count = 0;
    for (std::string skill; skills >> skill; ++count) {
      // A row made up for a single skill, with the real line number, lets Named check each word as
      // if it were a cell of its own.
      Row one{row.line, {{"skills", skill}}};
      check.Named<SkillManagement>(R, one, "skills", "a business");
    }
    if (count == 0) check.At(R, TableCheck::Line(row.line), "skills: empty (the businesses the manager runs, by spaces)");
  }

  // Against the scene: only tables that read soundly, on a scene that loaded.
  GameManager* gm = scene ? FindGame(*scene) : nullptr;
  // Rows are paired with the scene by position, so a row refused in the loops above would shift
  // those after it: without a city's second building, its third would be compared with the scene's
  // second.
  if (!gm || check.problems.size() != before) return check.problems;
  if (economy && economy->is_object()) {
    auto text = [&](const char* key) {
      // Used only after contains has found the key, as [] on a missing key would add a null to the
      // document.
      const nlohmann::json& v = (*economy)[key];
      // A string is taken without its quotes and anything else as JSON text, so 500 and "500" both
      // compare as 500.
      return v.is_string() ? v.get<std::string>() : v.dump();
    };
    if (economy->contains("startMoney")) check.Same("economy.json", "/startMoney", "", text("startMoney"), gm->totalMoney, "Game#GameManager.totalMoney");
    if (economy->contains("moneyCallFirecar"))
      check.Same("economy.json", "/moneyCallFirecar", "", text("moneyCallFirecar"), gm->moneyCallFirecar,
                 "Game#GameManager.moneyCallFirecar");
    if (economy->contains("upgradeFireman"))
      check.Same("economy.json", "/upgradeFireman", "", text("upgradeFireman"), gm->upgradeFireman,
                 "Game#GameManager.upgradeFireman");
    if (economy->contains("costX2ComeBack"))
      check.Same("economy.json", "/costX2ComeBack", "", text("costX2ComeBack"), std::to_string(gm->costX2ComeBack),
                 "Game#GameManager.costX2ComeBack");
  }
  if (pacing && pacing->is_object()) {
    for (const char* key : {"timeXIncome", "speedUp"}) {
      // Passes over a missing or non-numeric value, for which get<double> could not give a number
      // to compare.
      if (!pacing->contains(key) || !(*pacing)[key].is_number()) continue;
      const double scene = std::string(key) == "speedUp" ? gm->speedUp : gm->timeXIncome;
      check.Same("pacing.json", std::string("/") + key, "", Number((*pacing)[key].get<double>()), Number(scene),
                 std::string("Game#GameManager.") + key);
    }
  }
  // The index in listLevelMap is the city number used in the tables. An empty slot, or an object
  // without a City, is passed over.
  for (size_t ci = 0; ci < gm->listLevelMap.size(); ++ci) {
    City* city = gm->listLevelMap[ci] ? gm->listLevelMap[ci]->GetComponent<City>() : nullptr;
    if (!city) continue;
    // A city without rows gets an empty list from [], so the count below reports the difference.
    const std::vector<const Row*>& rows = buildingsOf[static_cast<int>(ci)];
    if (rows.size() != city->levelBuildings.size())
      check.At(B, "", "city " + std::to_string(ci) + " has " + std::to_string(rows.size()) + " buildings here, but the scene has " +
                          std::to_string(city->levelBuildings.size()) + kRegenerate);
    // Runs to the shorter of the two lists, so after a count mismatch the shared part is still
    // compared.
    for (size_t i = 0; i < rows.size() && i < city->levelBuildings.size(); ++i) {
      const BuildingManager* b = city->levelBuildings[i];
      if (!b) continue;
      const Row& r = *rows[i];
      const std::string place = TableCheck::Line(r.line), path = b->object()->Path() + "#BuildingManager.";
      check.Same(B, place, "name", r.cells.at("name"), b->nameBuilding, path + "nameBuilding");
      check.Same(B, place, "business", r.cells.at("business"), NameOf(b->skillManagement), path + "skillManagement");
      check.Same(B, place, "burnPrice", r.cells.at("burnPrice"), b->moneyBurnt, path + "moneyBurnt");
      check.Same(B, place, "firemen", r.cells.at("firemen"), std::to_string(b->numberFireman), path + "numberFireman");
      check.Same(B, place, "profit", r.cells.at("profit"), b->profitBuilding, path + "profitBuilding");
      // The cell and the scene's number go through the same printing, so "3.0" and 3 agree.
      check.Same(B, place, "cycleSeconds", NumberCell(r.cells.at("cycleSeconds")), Number(b->timeCooldown), path + "timeCooldown");
      check.Same(B, place, "upgradePrice", r.cells.at("upgradePrice"), b->costUpgrade, path + "costUpgrade");
      check.Same(B, place, "fireSeconds", NumberCell(r.cells.at("fireSeconds")), Number(b->timeBurning), path + "timeBurning");
    }
    // Quests are handled like the buildings: the count first, then field by field over the part
    // both sides have.
    const std::vector<const Row*>& qs = questsOf[static_cast<int>(ci)];
    if (qs.size() != city->listQuest.size())
      check.At(Q, "", "city " + std::to_string(ci) + " has " + std::to_string(qs.size()) + " quests here, but the scene has " +
                          std::to_string(city->listQuest.size()) + kRegenerate);
    for (size_t i = 0; i < qs.size() && i < city->listQuest.size(); ++i) {
      const QuestInfor& q = city->listQuest[i];
      const Row& r = *qs[i];
      const std::string place = TableCheck::Line(r.line),
                        path = gm->listLevelMap[ci]->Path() + "#LevelMap.listQuest[" + std::to_string(i) + "].";
      check.Same(Q, place, "text", r.cells.at("text"), q.nameQuest, path + "nameQuest");
      check.Same(Q, place, "type", r.cells.at("type"), NameOf(q.typeQuest), path + "typeQuest");
      check.Same(Q, place, "target", r.cells.at("target"), std::to_string(q.targetValue), path + "targetValue");
      check.Same(Q, place, "reward", r.cells.at("reward"), NameOf(q.typeReward), path + "typeReward");
      check.Same(Q, place, "rewardValue", r.cells.at("rewardValue"), std::to_string(q.valueReward), path + "valueReward");
    }
  }
  // The roster is one list for the whole game, so it is compared once, outside the loop over the
  // cities.
  if (roster.size() != gm->listManager.size())
    check.At(R, "", std::to_string(roster.size()) + " managers here, but the roster has " +
                        std::to_string(gm->listManager.size()) + kRegenerate);
  for (size_t i = 0; i < roster.size() && i < gm->listManager.size(); ++i) {
    const ManagerCharacter& m = gm->listManager[i];
    const std::string place = TableCheck::Line(roster[i].line), path = "roster.json listManager[" + std::to_string(i) + "].";
    check.Same(R, place, "name", roster[i].cells.at("name"), m.nameManager, path + "nameManager");
    // The scene's enum value is turned into its name first, so a mismatch reads as two class
    // names.
    check.Same(R, place, "class", roster[i].cells.at("class"), NameOf(m.classType), path + "classType");
  }
  return check.problems;
}

}  // namespace game
