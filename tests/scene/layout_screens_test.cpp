// Every panel of the default content on five screens (tall phones with a notch, the
// reference phone, a tablet, a landscape window), driven through the real executable like a
// finger and checked from the dump's `ui`, `shownTexts` and `effects` lists: nothing that
// takes a touch leaves the screen or its safe area, no two controls of one panel overlap,
// every text is 12 logical pixels at least and every control 44 across, no world label shares
// a pixel with the HUD (the street dragged about too), no coin flies over an open panel, the
// quest panel folds to a strip and back, every row of the 20-manager list and every card of a
// 3-card deal can be reached, and the come-back offer opens on top of its box and pays twice
// the amount shown.
//
// The panels are a table: how a finger opens each from the town, and how it closes it again.
// Opening checks that the panel came up, closing that its close button was on top. The one
// panel left out, the fire confirmation, is never opened by the game (a building's fire
// button lights the fire itself), so no finger can reach it.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "store/temp_dir.h"
#include "support/run_sql.h"
#include "support/shell.h"

namespace {

using nlohmann::json;

struct Screen {
  int w, h;
  float safe[4];  // left, top, right, bottom
};

const Screen kScreens[] = {
    {720, 1280, {0, 0, 0, 0}},   {390, 844, {0, 47, 0, 34}}, {412, 915, {0, 32, 0, 16}},
    {768, 1024, {0, 24, 0, 20}}, {1280, 720, {44, 0, 44, 21}},
};

struct Box {
  float x, y, w, h;
  float xMax() const { return x + w; }
  float yMax() const { return y + h; }
};

Box BoxOf(const json& rect) { return {rect[0].get<float>(), rect[1].get<float>(), rect[2].get<float>(), rect[3].get<float>()}; }

bool Overlap(const Box& a, const Box& b) {
  const float e = 0.5f;  // touching edges are fine
  return a.x + e < b.xMax() && b.x + e < a.xMax() && a.y + e < b.yMax() && b.y + e < a.yMax();
}

bool Inside(const Box& inner, const Box& outer) {
  const float e = 0.5f;
  return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.xMax() <= outer.xMax() + e && inner.yMax() <= outer.yMax() + e;
}

std::string Name(const Screen& s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

Box SafeBox(const Screen& s) { return {s.safe[0], s.safe[3], s.w - s.safe[0] - s.safe[2], s.h - s.safe[1] - s.safe[3]}; }

struct SimRun {
  std::map<std::string, json> dumps;  // by label
  std::vector<json> wheres;  // in the order the script asked
  std::string output;
  int status = -1;
};

// One folder for the suite's saves, removed when the suite's process ends.
std::string Dir() {
  static const TempDir dir("firetown-layout");
  return dir.path().string();
}

std::string Firetown() { return Quote(FIRETOWN_BINARY); }
std::string Content() { return Quote(std::string(FIRETOWN_SOURCE_DIR) + "/content"); }

std::string SafeArg(const Screen& s) {
  std::ostringstream o;
  o << s.safe[0] << "," << s.safe[1] << "," << s.safe[2] << "," << s.safe[3];
  return o.str();
}

SimRun Sim(const Screen& s, const std::string& save, const json& steps, const std::string& extra = "") {
  static int runs = 0;
  std::string script = Dir() + "/script-" + Name(s) + "-" + std::to_string(++runs) + ".json";
  std::ofstream(script) << json{{"steps", steps}}.dump();
  // The log goes to a file of its own: on the same pipe it would break the dump lines.
  const std::string log = script + ".log";
  ShellRun r = Shell("(" + Firetown() + " sim --content " + Content() + " --save " + Quote(save) +
                         " --seed 1 --clock 1700000000 --screen " + Name(s) + " --safe-area " + SafeArg(s) + " " +
                         extra + " --script " + Quote(script) + " 2>" + Quote(log) + ")",
                     false);
  SimRun run;
  run.status = r.status;
  std::ifstream errors(log);
  for (std::string line; std::getline(errors, line);)
    if (line.find("step") != std::string::npos) run.output += line + "\n";  // the failing step, if any
  std::istringstream lines(r.output);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] != '{') continue;
    json j = json::parse(line, nullptr, false);
    if (j.is_discarded()) continue;
    if (j.contains("label")) run.dumps[j["label"].get<std::string>()] = j["state"];
    if (j.contains("where")) run.wheres.push_back(j);
  }
  return run;
}

json Click(const std::string& path) { return {{"click", path}}; }
json Frames(int n) { return {{"frames", n}}; }
json Dump(const std::string& label) { return {{"dump", label}}; }
json Expect(const std::string& path, const json& value) { return {{"expect", {{"path", path}, {"equals", value}}}}; }

// The first launch on this screen (the tutorial's welcome is dumped as "welcome"), then a
// save past it with every manager, money and gems to spend.
void PrepareSave(const Screen& s, const std::string& save, const std::vector<std::pair<std::string, std::string>>& extra,
                 SimRun* first = nullptr) {
  std::filesystem::remove(save);
  std::filesystem::remove_all(save + ".backups");
  SimRun launch = Sim(s, save, {Frames(30), Dump("welcome"), {{"quit", true}}}, "--fresh");
  ASSERT_EQ(launch.status, 0) << launch.output;
  if (first) *first = launch;
  std::string set = "";
  auto add = [&](const std::string& key, const std::string& type, const std::string& value) {
    set += Firetown() + " save --save " + Quote(save) + " set " + key + " " + type + " " + value + " && ";
  };
  for (int i = 0; i < 20; ++i) add("ManagerUnlock" + std::to_string(i), "int", "1");
  add("TotalMoney", "string", "900000000");
  add("TotalGold", "string", "50000");
  add("TotalDiamond", "string", "50000");
  add("TotalWheel", "int", "3");
  for (const auto& [key, value] : extra) {
    auto colon = value.find(':');
    add(key, value.substr(0, colon), value.substr(colon + 1));
  }
  ASSERT_EQ(Shell(set + "true").status, 0);
}

// The controls of one panel (or of the HUD) as the finger meets them.
std::vector<std::pair<std::string, Box>> Controls(const json& state, const std::string& prefix) {
  std::vector<std::pair<std::string, Box>> out;
  for (const json& c : state["ui"]) {
    std::string path = c["path"];
    if (path.rfind(prefix, 0) == 0) out.push_back({path, BoxOf(c["rect"])});
  }
  return out;
}

// Readable and tappable on a phone, in the screen's logical pixels (the dump's pixels at a
// device pixel ratio of 1): every shown text at 12 px at least, every control 44 px across its
// smaller side. A row partly scrolled out of its list is cut by the list's window and is
// measured only when it is wholly inside it.
const float kMinTextPx = 12, kMinControlPx = 44;

void CheckSizes(const json& state) {
  for (const json& t : state["shownTexts"])
    EXPECT_GE(t["px"].get<float>(), kMinTextPx) << t["path"] << " \"" << t["text"].get<std::string>() << "\"";
  std::vector<Box> scrolls;
  for (const json& c : state["ui"])
    if (c["kind"] == "scroll") scrolls.push_back(BoxOf(c["rect"]));
  for (const json& c : state["ui"]) {
    if (c["kind"] == "scroll") continue;
    const Box b = BoxOf(c["rect"]);
    bool cut = false;
    for (const Box& view : scrolls) {
      const bool inside = b.x > view.x + 0.5f && b.y > view.y + 0.5f && b.xMax() < view.xMax() - 0.5f && b.yMax() < view.yMax() - 0.5f;
      if (Overlap(b, view) && !inside) cut = true;
    }
    if (!cut) {
      EXPECT_GE(std::min(b.w, b.h), kMinControlPx) << c["path"] << " is " << b.w << "x" << b.h;
    }
  }
}

// No world label shares a pixel with the HUD's controls or its top bar while it takes touches
// (a label that stepped aside is left out of `ui`), and none is shown cut by the screen's edge.
void CheckLabelsClearOfHud(const Screen& s, const json& state, const Box& topBar) {
  std::vector<std::pair<std::string, Box>> hud = Controls(state, "Canvas/HUD/");
  hud.push_back({"Canvas/HUD/TopBar", topBar});
  const Box whole{0, 0, static_cast<float>(s.w), static_cast<float>(s.h)};
  for (const auto& [path, label] : Controls(state, "Canvas/Labels/")) {
    for (const auto& [hudPath, b] : hud) EXPECT_FALSE(Overlap(label, b)) << path << " under " << hudPath;
    EXPECT_TRUE(Inside(label, whole)) << path << " cut by the screen's edge";
  }
}

// Screen effects (coins, tap ripples) are drawn under every open panel: the panel's controls
// all come after the effects in drawing order.
void CheckEffectsUnder(const json& state, const std::string& prefix) {
  const size_t under = state["effects"]["drawnAfter"].get<size_t>();
  const json& ui = state["ui"];
  for (size_t i = 0; i < ui.size() && i < under; ++i)
    EXPECT_NE(ui[i]["path"].get<std::string>().rfind(prefix, 0), 0u) << ui[i]["path"] << " is drawn under the effects";
}

void CheckPanel(const Screen& s, const json& state, const std::string& prefix, const std::string& what) {
  SCOPED_TRACE(Name(s) + " " + what);
  ASSERT_TRUE(state.is_object()) << "no dump";
  CheckSizes(state);
  auto controls = Controls(state, prefix);
  ASSERT_FALSE(controls.empty()) << "nothing under " << prefix;
  const Box safe = SafeBox(s);
  for (const auto& [path, b] : controls)
    EXPECT_TRUE(Inside(b, safe)) << path << " at " << b.x << "," << b.y << " " << b.w << "x" << b.h << " leaves the safe area";
  for (size_t i = 0; i < controls.size(); ++i)
    for (size_t j = i + 1; j < controls.size(); ++j) {
      const auto& [pa, a] = controls[i];
      const auto& [pb, b] = controls[j];
      // A control inside another (a row inside its scroll view) is not an overlap.
      bool nested = pb.rfind(pa + "/", 0) == 0 || pa.rfind(pb + "/", 0) == 0;
      EXPECT_FALSE(!nested && Overlap(a, b)) << pa << " overlaps " << pb;
    }
}

const std::string kPanels = "Canvas/Panels/";
const std::string kCare = "Canvas/SaveCare/";
const std::string kList = kPanels + "BoxManagerList/Window/ShowList";
const std::string kHud = "Canvas/HUD/";

// One panel of the table. `open` starts in the town with nothing open and ends with the
// panel up (`flag` is its name in the dump's `panels`); `close` goes back to the town.
struct PanelCase {
  std::string name;
  std::string prefix;  // the controls checked
  std::string flag;
  std::vector<json> open;
  std::vector<json> close;
  std::string rows = "";  // a list whose shown rows must each have a place of their own
};

// The save has building 0 restored and unmanaged (the town opens on it), building 1 restored
// and run by manager 0.
std::vector<PanelCase> PanelTable() {
  const std::string building = "Canvas/Labels/City0/Label0/EarnState";
  const std::string upgrade = kPanels + "BoxBuildingUpgrade/Window/";
  auto closeOf = [](const std::string& panel) { return Click(panel + "/Window/ButClose"); };
  const json closeList = closeOf(kPanels + "BoxManagerList");
  const json closeBuilding = closeOf(kPanels + "BoxBuildingUpgrade");
  const json closeSettings = closeOf(kCare + "BoxSettings");
  return {
      {"the HUD", kHud, "", {}, {}, kHud + "QuestPanel/Rows"},
      {"manager list", kPanels + "BoxManagerList/", "boxManagerList", {Click(kHud + "SideButtons/ButManagers")}, {closeList}},
      {"manager card", kPanels + "BoxManagerUpgrade/", "boxManagerUpgrade",
       {Click(kHud + "SideButtons/ButManagers"), Frames(30), Click(kList + "/Rows/Item0")},
       {closeOf(kPanels + "BoxManagerUpgrade"), closeList}, kPanels + "BoxManagerUpgrade/Window/Skills/Rows"},
      {"building upgrade", kPanels + "BoxBuildingUpgrade/", "boxBuildingUpgrade", {Click(building)}, {closeBuilding}},
      {"manager list to place", kPanels + "BoxManagerList/", "boxManagerList",
       {Click(building), Frames(30), Click(upgrade + "Manager/ButManagerEmpty")}, {closeList, closeBuilding}},
      // Manager 0 runs building 1: picking it for building 0 asks to move it.
      {"move a manager", kPanels + "BoxConfirmManager/", "boxConfirmManager",
       {Click(building), Frames(30), Click(upgrade + "Manager/ButManagerEmpty"), Frames(30), Click(kList + "/Rows/Item0")},
       {Click(kPanels + "BoxConfirmManager/Window/ButCancel"), closeList, closeBuilding}},
      {"fire crew", kPanels + "BoxFiremanUpgrade/", "boxFiremanUpgrade", {Click(kHud + "ButFireman")},
       {closeOf(kPanels + "BoxFiremanUpgrade")}},
      {"spin wheel", kPanels + "BoxSpinWheel/", "boxSpinWheel", {Click(kHud + "SideButtons/ButWheel")},
       {closeOf(kPanels + "BoxSpinWheel")}},
      {"city map", kPanels + "BoxGlobalMap/", "boxGlobalMap", {Click(kHud + "SideButtons/ButMap")},
       {closeOf(kPanels + "BoxGlobalMap")}, kPanels + "BoxGlobalMap/Window/Entries/Rows"},
      {"x2 income offer", kPanels + "BoxConfirmWatchAd/", "boxConfirmWatchAd", {Click(kHud + "SideRight/ButXIncome")},
       {closeOf(kPanels + "BoxConfirmWatchAd")}},
      {"loot-box shop", kPanels + "BoxShopLootBox/", "boxShopLootBox", {Click(kHud + "SideButtons/ButShop")},
       {closeOf(kPanels + "BoxShopLootBox")}},
      {"settings", kCare + "BoxSettings/", "boxSettings", {Click(kHud + "ButSettings")}, {closeSettings}},
      {"reset question", kCare + "BoxSaveConfirm/", "boxConfirm",
       {Click(kHud + "ButSettings"), Frames(30), Click(kCare + "BoxSettings/Window/ButReset")},
       {closeOf(kCare + "BoxSaveConfirm"), closeSettings}},
      {"backups", kCare + "BoxRestore/", "boxRestore",
       {Click(kHud + "ButSettings"), Frames(30), Click(kCare + "BoxSettings/Window/ButRestore")},
       {closeOf(kCare + "BoxRestore"), closeSettings}},
  };
}

std::string FlagPath(const std::string& flag) { return "panels." + flag; }

TEST(LayoutOnEveryScreen, EveryPanelFitsAndEveryListIsReachable) {
  const std::vector<PanelCase> table = PanelTable();
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(Name(s));
    std::string save = Dir() + "/panels-" + Name(s) + ".db";
    SimRun first;
    PrepareSave(s, save, {{"BuildingState0", "int:2"}, {"BuildingState1", "int:2"}, {"IDManager1", "int:0"}}, &first);
    CheckPanel(s, first.dumps["welcome"], "Canvas/Tutorial/Box01Welcome/", "the tutorial's welcome");

    json steps = {Frames(10)};
    for (const PanelCase& p : table) {
      for (const json& step : p.open) steps.push_back(step);
      steps.push_back(Frames(40));  // past the opening animation
      if (!p.flag.empty()) steps.push_back(Expect(FlagPath(p.flag), true));
      steps.push_back(Dump(p.name));
      if (!p.rows.empty()) steps.push_back({{"where", p.rows}});
      for (const json& step : p.close) {
        steps.push_back(step);
        steps.push_back(Frames(2));
      }
      // Its close buttons were on top: everything it opened is shut again.
      if (!p.flag.empty()) steps.push_back(Expect(FlagPath(p.flag), false));
    }

    // The quest panel folds to its strip and opens again.
    steps.push_back({{"where", kHud + "TopBar"}});
    steps.push_back({{"where", kHud + "QuestPanel"}});
    steps.push_back(Click(kHud + "QuestPanel/Header"));
    steps.push_back(Frames(2));
    steps.push_back(Dump("folded"));
    steps.push_back({{"where", kHud + "QuestPanel"}});
    steps.push_back(Click(kHud + "QuestPanel/Header"));
    steps.push_back(Frames(2));
    steps.push_back(Dump("unfolded"));
    // The street dragged about from its open middle, so labels meet the HUD's edges.
    const json middle = {s.w * 0.5f, s.h * 0.62f};
    const float reach = std::min(s.w, s.h) * 0.35f;
    const float moves[][2] = {{1, 0}, {0, -1}, {-1, 0}, {-1, 0}, {0, 1}, {0, 1}, {1, 0}};
    for (size_t k = 0; k < std::size(moves); ++k) {
      const json to = {s.w * 0.5f + moves[k][0] * reach, s.h * 0.62f + moves[k][1] * reach};
      steps.push_back({{"drag", {{"from", middle}, {"to", to}, {"seconds", 0.3}}}});
      steps.push_back(Frames(50));
      steps.push_back(Dump("pan" + std::to_string(k)));
    }

    // The 20-row list, by slow drags of half a window each, so no row is flung past unseen.
    const float scale = std::min(s.w / 720.0f, s.h / 1280.0f);
    const float cx = s.w * 0.5f;
    const float listBottom = s.h * 0.5f - 300 * scale;
    steps.push_back(Click(kHud + "SideButtons/ButManagers"));
    steps.push_back(Frames(40));
    steps.push_back(Dump("list0"));
    for (int k = 1; k <= 8; ++k) {
      steps.push_back({{"drag", {{"from", {cx, listBottom}}, {"to", {cx, listBottom + 440 * scale}}, {"seconds", 1.5}}}});
      steps.push_back(Frames(60));
      steps.push_back(Dump("list" + std::to_string(k)));
    }
    steps.push_back(Click(kPanels + "BoxManagerList/Window/ButClose"));

    // Gold boxes until a deal of three cards is on the table (two or three a box).
    steps.push_back(Click(kHud + "SideButtons/ButShop"));
    steps.push_back(Frames(40));
    for (int k = 0; k < 6; ++k) {
      steps.push_back(Click(kPanels + "BoxShopLootBox/Window/GoldBox"));
      steps.push_back(Frames(30));
      steps.push_back(Dump("deal" + std::to_string(k)));
      steps.push_back({{"where", kPanels + "BoxShopLootBox/BoxReward/ContainCard"}});
      steps.push_back(Click(kPanels + "BoxShopLootBox/BoxReward/ButConfirmCard"));
      steps.push_back(Frames(5));
      steps.push_back(Expect("rewards.shop.boxReward", false));
    }
    steps.push_back(Click(kPanels + "BoxShopLootBox/Window/ButClose"));
    SimRun run = Sim(s, save, steps);
    ASSERT_EQ(run.status, 0) << run.output.substr(0, 2000);

    auto wheresOf = [&](const std::string& path) {
      std::vector<json> out;
      for (const json& w : run.wheres)
        if (w["where"] == path) out.push_back(w);
      return out;
    };
    const std::vector<json> bars = wheresOf(kHud + "TopBar");
    ASSERT_EQ(bars.size(), 1u);
    const Box topBar = BoxOf(bars[0]["rect"]);
    for (const PanelCase& p : table) {
      CheckPanel(s, run.dumps[p.name], p.prefix, p.name);
      SCOPED_TRACE(p.name);
      CheckLabelsClearOfHud(s, run.dumps[p.name], topBar);
      if (!p.flag.empty()) CheckEffectsUnder(run.dumps[p.name], p.prefix);
      if (p.rows.empty()) continue;
      // Rows copied into a list each get a place of their own, not one spot for all.
      auto where = wheresOf(p.rows);
      ASSERT_EQ(where.size(), 1u) << p.rows;
      const json& rows = where[0]["children"];
      EXPECT_GE(rows.size(), 2u) << p.rows;
      for (size_t i = 0; i < rows.size(); ++i)
        for (size_t j = i + 1; j < rows.size(); ++j)
          EXPECT_FALSE(Overlap(BoxOf(rows[i]["rect"]), BoxOf(rows[j]["rect"]))) << p.rows << ": " << rows[i]["name"] << " and " << rows[j]["name"];
    }


    // Folded, the quest panel is its one-line strip: no rows, the strip's button still there.
    {
      const json& folded = run.dumps["folded"];
      EXPECT_TRUE(Controls(folded, kHud + "QuestPanel/Rows/").empty()) << "rows shown while folded";
      EXPECT_EQ(Controls(folded, kHud + "QuestPanel/Header").size(), 1u);
      const std::vector<json> panel = wheresOf(kHud + "QuestPanel");
      ASSERT_EQ(panel.size(), 2u);
      const Box open = BoxOf(panel[0]["rect"]), strip = BoxOf(panel[1]["rect"]);
      EXPECT_LT(strip.h, open.h * 0.4f) << "the folded panel is a strip";
      EXPECT_NEAR(strip.y, open.y, 1) << "it folds down onto its bottom edge";
      EXPECT_GE(Controls(run.dumps["unfolded"], kHud + "QuestPanel/Rows/").size(), 2u) << "the rows come back";
      CheckPanel(s, folded, kHud, "quests folded");
    }
    for (size_t k = 0; k < 7; ++k) {
      const json& state = run.dumps["pan" + std::to_string(k)];
      SCOPED_TRACE("pan " + std::to_string(k));
      ASSERT_TRUE(state.is_object());
      CheckSizes(state);
      CheckLabelsClearOfHud(s, state, topBar);
    }

    // Every one of the 20 rows is seen whole inside the list's window at some point.
    std::set<std::string> seen;
    for (int k = 0; k <= 8; ++k) {
      const json& state = run.dumps["list" + std::to_string(k)];
      Box window{};
      for (const auto& [path, b] : Controls(state, kList)) if (path == kList) window = b;
      for (const auto& [path, b] : Controls(state, kList + "/Rows/Item")) {
        bool whole = std::fabs(b.h - 128 * scale) < 1 && Inside(b, window);
        if (whole) seen.insert(path);
      }
    }
    EXPECT_EQ(seen.size(), 20u) << "rows reached by scrolling: " << seen.size();

    // A deal of three: the cards side by side on the screen, inside the safe area, and the
    // button that takes them clear of them all.
    bool three = false;
    const std::vector<json> deals = wheresOf(kPanels + "BoxShopLootBox/BoxReward/ContainCard");
    for (int k = 0; k < 6 && !three; ++k) {
      ASSERT_LT(static_cast<size_t>(k), deals.size());
      const json& where = deals[k];
      const json& state = run.dumps["deal" + std::to_string(k)];
      if (state["rewards"]["shop"]["cards"].size() != 3) continue;
      three = true;
      std::vector<Box> boxes;
      for (const json& c : where["children"]) boxes.push_back(BoxOf(c["rect"]));
      ASSERT_EQ(boxes.size(), 3u);
      auto take = Controls(state, kPanels + "BoxShopLootBox/BoxReward/ButConfirmCard");
      ASSERT_EQ(take.size(), 1u) << "the take-them button is not on screen";
      for (size_t i = 0; i < boxes.size(); ++i) {
        const Box& b = boxes[i];
        EXPECT_TRUE(Inside(b, SafeBox(s))) << "card " << i;
        EXPECT_FALSE(Overlap(b, take[0].second)) << "card " << i << " under the button";
        for (size_t j = i + 1; j < boxes.size(); ++j) EXPECT_FALSE(Overlap(b, boxes[j])) << "cards " << i << " and " << j;
      }
    }
    EXPECT_TRUE(three) << "no 3-card deal in six gold boxes";
  }
}

// The panels that come only when the save is in trouble: the warning that progress cannot
// be written, and the restore panel a damaged save opens by itself (its new-game button in
// place of the close button).
TEST(LayoutOnEveryScreen, TheSaveTroublePanelsFitToo) {
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(Name(s));
    {
      std::string save = Dir() + "/full-" + Name(s) + ".db";
      PrepareSave(s, save, {});
      RunSql(save, "CREATE TRIGGER full BEFORE INSERT ON kv BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;");
      SimRun run = Sim(s, save, {{{"wait", 2}}, Expect("saveProblem.shown", true), Dump("problem"),
                                 Click("Canvas/SaveProblem/Box/Window/ButOk"), Frames(2), Expect("saveProblem.shown", false)});
      EXPECT_EQ(run.status, 1) << "the run cannot save, and says so";
      EXPECT_EQ(run.output.find("step"), std::string::npos) << run.output;
      CheckPanel(s, run.dumps["problem"], "Canvas/SaveProblem/Box/", "progress cannot be saved");
    }
    {
      std::string save = Dir() + "/damaged-" + Name(s) + ".db";
      PrepareSave(s, save, {});
      ASSERT_EQ(Sim(s, save, json::array({Frames(2)})).status, 0);  // a second launch: a backup of a good save
      std::ofstream(save, std::ios::binary | std::ios::trunc) << std::string(8192, 'x');
      SimRun run = Sim(s, save, {Frames(40), Expect("panels.boxRestore", true), Dump("damaged")});
      ASSERT_EQ(run.status, 0) << run.output;
      CheckPanel(s, run.dumps["damaged"], kCare + "BoxRestore/", "damaged save");
      EXPECT_EQ(Controls(run.dumps["damaged"], kCare + "BoxRestore/Window/ButNewGame").size(), 1u);
    }
  }
}

uint64_t Money(const json& state) { return std::stoull(state["wallet"]["totalMoney"].get<std::string>()); }

// "$86.4K" as a number, and how far from the true amount its rounding may be.
std::pair<double, double> ShownAmount(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '$'), text.end());
  const std::string suffixes = "KMBT";
  double unit = 1;
  if (!text.empty() && suffixes.find(text.back()) != std::string::npos) {
    unit = std::pow(1000.0, static_cast<double>(suffixes.find(text.back()) + 1));
    text.pop_back();
  }
  const auto dot = text.find('.');
  const double step = dot == std::string::npos ? 1 : std::pow(10.0, -static_cast<double>(text.size() - dot - 1));
  return {std::stod(text) * unit, step * unit};
}

TEST(LayoutOnEveryScreen, TheComeBackOfferOpensOnTopAndPaysTwiceTheShownAmount) {
  // An hour away with a managed bakery: the come-back box opens a few seconds after start.
  // The manager has no star, so the bakery keeps its 5-s cycle and no payout falls between
  // the dumps around a collect.
  const std::vector<std::pair<std::string, std::string>> away = {
      {"BuildingState0", "int:2"}, {"IDManager0", "int:0"}, {"ManagerLevel0", "int:2"}, {"ManagerStar0", "int:0"},
      {"OldTime", "string:1699990000"}};
  const std::string window = kPanels + "BoxComeBack/Window/";
  uint64_t plain = 0;
  {
    const Screen s = kScreens[0];
    std::string save = Dir() + "/plain.db";
    PrepareSave(s, save, away);
    SimRun run = Sim(s, save, {{{"wait", 6}}, Dump("box"), Click(window + "ButCollect"), Frames(2), Dump("after")});
    ASSERT_EQ(run.status, 0) << run.output.substr(0, 2000);
    plain = Money(run.dumps["after"]) - Money(run.dumps["box"]);
    ASSERT_GT(plain, 0u);
    auto [shown, rounding] = ShownAmount(run.dumps["box"]["texts"][window + "TextMoneyComeBack"]);
    EXPECT_NEAR(static_cast<double>(plain), shown, rounding) << "COLLECT pays what the box shows";
  }
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(Name(s));
    std::string save = Dir() + "/away-" + Name(s) + ".db";
    PrepareSave(s, save, away);
    // The ad's close box: 96 pixels, 24 from the top-right corner.
    json closeAd = {{"tap", {s.w - 72, s.h - 72}}};
    // The managed bakery keeps collecting under the open box: its coins are drawn under it.
    json steps = {{{"wait", 6}}, Dump("box")};
    for (int k = 0; k < 24; ++k) {
      steps.push_back(Frames(15));
      steps.push_back(Dump("coins" + std::to_string(k)));
    }
    for (const json& step : json::array(
             {Click(window + "ButX2WatchAd"), Frames(2), Dump("offer"),
                      // A click lands only on what is on top at the button's centre.
                      Click(kPanels + "BoxConfirmWatchAd/Window/ButConfirm"), {{"wait", 16}}, closeAd, Frames(3),
                      Dump("doubled"), Click(window + "ButCollect"), Frames(2), Dump("after")}))
      steps.push_back(step);
    SimRun run = Sim(s, save, steps);
    ASSERT_EQ(run.status, 0) << run.output.substr(0, 2000);
    CheckPanel(s, run.dumps["box"], kPanels + "BoxComeBack/", "come-back box");
    int coins = 0;
    for (int k = 0; k < 24; ++k) {
      const json& state = run.dumps["coins" + std::to_string(k)];
      ASSERT_TRUE(state.is_object());
      CheckEffectsUnder(state, kPanels + "BoxComeBack/");
      for (const json& e : state["effects"]["shown"]) coins += e["kind"] == "coins";
    }
    EXPECT_GT(coins, 0) << "the bakery's coins were not seen: the check under the box saw nothing";
    CheckPanel(s, run.dumps["offer"], kPanels + "BoxConfirmWatchAd/", "offer over the box");
    // The offer is drawn above the box: its controls come later in drawing order.
    const json& ui = run.dumps["offer"]["ui"];
    size_t lastBox = 0, firstOffer = ui.size();
    for (size_t i = 0; i < ui.size(); ++i) {
      const std::string path = ui[i]["path"];
      if (path.rfind(kPanels + "BoxComeBack/", 0) == 0) lastBox = i;
      if (path.rfind(kPanels + "BoxConfirmWatchAd/", 0) == 0) firstOffer = std::min(firstOffer, i);
    }
    EXPECT_LT(lastBox, firstOffer) << "the offer opens beneath the box";
    // What COLLECT pays (the bakery keeps earning meanwhile, so not the whole wallet change):
    // twice the amount the box showed before the ad.
    const uint64_t paid = Money(run.dumps["after"]) - Money(run.dumps["doubled"]);
    EXPECT_EQ(paid, 2 * plain);
    auto [shown, rounding] = ShownAmount(run.dumps["box"]["texts"][window + "TextMoneyComeBack"]);
    EXPECT_NEAR(static_cast<double>(paid), 2 * shown, 2 * rounding);
    auto [doubled, rounded] = ShownAmount(run.dumps["doubled"]["texts"][window + "TextMoneyComeBack"]);
    EXPECT_NEAR(static_cast<double>(paid), doubled, rounded) << "the box shows the doubled amount it pays";
  }
}

}  // namespace
