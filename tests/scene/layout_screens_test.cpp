// Every panel of the default content on five screens (tall phones with a notch, the
// reference phone, a tablet, a landscape window), driven through the real executable like a
// finger and checked from the dump's `ui` list: nothing that takes a touch leaves the screen
// or its safe area, no two controls of one panel overlap, every row of the 20-manager list
// and every card of a 3-card deal can be reached, and the come-back offer opens on top of its
// box and pays twice the amount shown.
#include <gtest/gtest.h>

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

std::string Name(const Screen& s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

struct SimRun {
  std::map<std::string, json> dumps;  // by label
  std::vector<json> wheres;  // in the order the script asked
  std::string output;
  int status = -1;
};

std::string Dir() {
  auto dir = std::filesystem::temp_directory_path() / ("firetown-layout-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir.string();
}

std::string Firetown() { return Quote(FIRETOWN_BINARY); }

std::string SafeArg(const Screen& s) {
  std::ostringstream o;
  o << s.safe[0] << "," << s.safe[1] << "," << s.safe[2] << "," << s.safe[3];
  return o.str();
}

// A save past the first launch, with every manager, money and gems to spend.
void PrepareSave(const std::string& save, const std::vector<std::pair<std::string, std::string>>& extra) {
  std::string dir = Dir();
  std::string first = dir + "/first.json";
  std::ofstream(first) << R"({"steps": [{"frames": 2}, {"quit": true}]})";
  Shell(Firetown() + " sim --content " + Quote(std::string(FIRETOWN_SOURCE_DIR) + "/content") + " --save " +
        Quote(save) + " --fresh --seed 1 --clock 1700000000 --script " + Quote(first));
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

SimRun Sim(const Screen& s, const std::string& save, const json& steps) {
  static int runs = 0;
  std::string script = Dir() + "/script-" + Name(s) + "-" + std::to_string(++runs) + ".json";
  std::ofstream(script) << json{{"steps", steps}}.dump();
  // The log goes to a file of its own: on the same pipe it would break the dump lines.
  const std::string log = script + ".log";
  ShellRun r = Shell("(" + Firetown() + " sim --content " + Quote(std::string(FIRETOWN_SOURCE_DIR) + "/content") +
                         " --save " + Quote(save) + " --seed 1 --clock 1700000000 --screen " + Name(s) +
                         " --safe-area " + SafeArg(s) + " --script " + Quote(script) + " 2>" + Quote(log) + ")",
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

// The controls of one panel (or of the HUD) as the finger meets them.
std::vector<std::pair<std::string, Box>> Controls(const json& state, const std::string& prefix) {
  std::vector<std::pair<std::string, Box>> out;
  for (const json& c : state["ui"]) {
    std::string path = c["path"];
    if (path.rfind(prefix, 0) == 0) out.push_back({path, BoxOf(c["rect"])});
  }
  return out;
}

void CheckPanel(const Screen& s, const json& state, const std::string& prefix, const std::string& what) {
  SCOPED_TRACE(Name(s) + " " + what);
  auto controls = Controls(state, prefix);
  ASSERT_FALSE(controls.empty()) << "nothing under " << prefix;
  const Box safe{s.safe[0], s.safe[3], s.w - s.safe[0] - s.safe[2], s.h - s.safe[1] - s.safe[3]};
  for (const auto& [path, b] : controls) {
    EXPECT_TRUE(b.x >= safe.x - 0.5f && b.y >= safe.y - 0.5f && b.xMax() <= safe.xMax() + 0.5f && b.yMax() <= safe.yMax() + 0.5f)
        << path << " at " << b.x << "," << b.y << " " << b.w << "x" << b.h << " leaves the safe area";
  }
  for (size_t i = 0; i < controls.size(); ++i)
    for (size_t j = i + 1; j < controls.size(); ++j) {
      const auto& [pa, a] = controls[i];
      const auto& [pb, b] = controls[j];
      // A control inside another (a row inside its scroll view) is not an overlap.
      bool nested = pb.rfind(pa + "/", 0) == 0 || pa.rfind(pb + "/", 0) == 0;
      EXPECT_FALSE(!nested && Overlap(a, b)) << pa << " overlaps " << pb;
    }
}

json Click(const std::string& path) { return {{"click", path}}; }
json Frames(int n) { return {{"frames", n}}; }
json Dump(const std::string& label) { return {{"dump", label}}; }

const std::string kPanels = "Canvas/Panels/";
const std::string kList = kPanels + "BoxManagerList/Window/ShowList";

TEST(LayoutOnEveryScreen, EveryPanelFitsAndEveryListIsReachable) {
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(Name(s));
    std::string save = Dir() + "/panels-" + Name(s) + ".db";
    PrepareSave(save, {});
    const float scale = std::min(s.w / 720.0f, s.h / 1280.0f);
    const float cx = s.w * 0.5f;
    const float listBottom = s.h * 0.5f - 300 * scale;
    json steps = {Frames(10), Dump("hud"), Click("Canvas/HUD/SideButtons/ButManagers"), Frames(3), Dump("list0")};
    // Slow drags, each half a window, so no row is flung past unseen.
    for (int k = 1; k <= 8; ++k) {
      steps.push_back({{"drag", {{"from", {cx, listBottom}}, {"to", {cx, listBottom + 440 * scale}}, {"seconds", 1.5}}}});
      steps.push_back(Frames(60));
      steps.push_back(Dump("list" + std::to_string(k)));
    }
    steps.push_back(Click(kPanels + "BoxManagerList/Window/ButClose"));
    for (const auto& [button, panel] : std::vector<std::pair<std::string, std::string>>{
             {"SideButtons/ButWheel", "BoxSpinWheel"}, {"SideButtons/ButMap", "BoxGlobalMap"},
             {"ButFireman", "BoxFiremanUpgrade"}, {"SideRight/ButXIncome", "BoxConfirmWatchAd"},
             {"SideButtons/ButShop", "BoxShopLootBox"}}) {
      steps.push_back(Click("Canvas/HUD/" + button));
      steps.push_back(Frames(40));
      steps.push_back(Dump(panel));
      if (panel != "BoxShopLootBox") steps.push_back(Click(kPanels + panel + "/Window/ButClose"));
      steps.push_back(Frames(2));
    }
    // Gold boxes until a deal of three cards is on the table (two or three a box).
    for (int k = 0; k < 6; ++k) {
      steps.push_back(Click(kPanels + "BoxShopLootBox/Window/GoldBox"));
      steps.push_back(Frames(30));
      steps.push_back(Dump("deal" + std::to_string(k)));
      steps.push_back({{"where", kPanels + "BoxShopLootBox/BoxReward/ContainCard"}});
      steps.push_back(Click(kPanels + "BoxShopLootBox/BoxReward/ButConfirmCard"));
      steps.push_back(Frames(5));
    }
    steps.push_back(Click(kPanels + "BoxShopLootBox/Window/ButClose"));
    SimRun run = Sim(s, save, steps);
    ASSERT_EQ(run.status, 0) << run.output.substr(0, 2000);

    CheckPanel(s, run.dumps["hud"], "Canvas/HUD/", "HUD");
    for (const char* panel : {"BoxShopLootBox", "BoxSpinWheel", "BoxGlobalMap", "BoxFiremanUpgrade", "BoxConfirmWatchAd"})
      CheckPanel(s, run.dumps[panel], kPanels + panel + "/", panel);
    CheckPanel(s, run.dumps["list0"], kPanels + "BoxManagerList/", "manager list");

    // Every one of the 20 rows is seen whole inside the list's window at some point.
    std::set<std::string> seen;
    for (int k = 0; k <= 8; ++k) {
      const json& state = run.dumps["list" + std::to_string(k)];
      Box window{};
      for (const auto& [path, b] : Controls(state, kList)) if (path == kList) window = b;
      for (const auto& [path, b] : Controls(state, kList + "/Rows/Item")) {
        bool whole = std::fabs(b.h - 128 * scale) < 1 && b.y >= window.y - 0.5f && b.yMax() <= window.yMax() + 0.5f;
        if (whole) seen.insert(path);
      }
    }
    EXPECT_EQ(seen.size(), 20u) << "rows reached by scrolling: " << seen.size();

    // A deal of three: the cards side by side on the screen, inside the safe area.
    bool three = false;
    for (int k = 0; k < 6 && !three; ++k) {
      ASSERT_LT(static_cast<size_t>(k), run.wheres.size());
      const json& where = run.wheres[k];
      const json& cards = run.dumps["deal" + std::to_string(k)]["rewards"]["shop"]["cards"];
      if (cards.size() != 3) continue;
      three = true;
      std::vector<Box> boxes;
      for (const json& c : where["children"]) boxes.push_back(BoxOf(c["rect"]));
      ASSERT_EQ(boxes.size(), 3u);
      for (size_t i = 0; i < boxes.size(); ++i) {
        const Box& b = boxes[i];
        EXPECT_TRUE(b.x >= s.safe[0] && b.xMax() <= s.w - s.safe[2] && b.y >= s.safe[3] && b.yMax() <= s.h - s.safe[1])
            << "card " << i;
        for (size_t j = i + 1; j < boxes.size(); ++j) EXPECT_FALSE(Overlap(b, boxes[j])) << "cards " << i << " and " << j;
      }
    }
    EXPECT_TRUE(three) << "no 3-card deal in six gold boxes";
  }
}

uint64_t Money(const json& state) { return std::stoull(state["wallet"]["totalMoney"].get<std::string>()); }

TEST(LayoutOnEveryScreen, TheComeBackOfferOpensOnTopAndPaysTwiceTheShownAmount) {
  // An hour away with a managed bakery: the come-back box opens a few seconds after start.
  // The manager has no star, so the bakery keeps its 5-s cycle and no payout falls between
  // the dumps around a collect.
  const std::vector<std::pair<std::string, std::string>> away = {
      {"BuildingState0", "int:2"}, {"IDManager0", "int:0"}, {"ManagerLevel0", "int:2"}, {"ManagerStar0", "int:0"},
      {"OldTime", "string:1699990000"}};
  uint64_t plain = 0;
  {
    const Screen s = kScreens[0];
    std::string save = Dir() + "/plain.db";
    PrepareSave(save, away);
    SimRun run = Sim(s, save, {{{"wait", 6}}, Dump("box"), Click(kPanels + "BoxComeBack/Window/ButCollect"), Frames(2), Dump("after")});
    ASSERT_EQ(run.status, 0) << run.output.substr(0, 2000);
    plain = Money(run.dumps["after"]) - Money(run.dumps["box"]);
    ASSERT_GT(plain, 0u);
  }
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(Name(s));
    std::string save = Dir() + "/away-" + Name(s) + ".db";
    PrepareSave(save, away);
    // The ad's close box: 96 pixels, 24 from the top-right corner.
    json closeAd = {{"tap", {s.w - 72, s.h - 72}}};
    SimRun run = Sim(s, save,
                  {{{"wait", 6}}, Dump("box"), Click(kPanels + "BoxComeBack/Window/ButX2WatchAd"), Frames(2), Dump("offer"),
                   // A click lands only on what is on top at the button's centre.
                   Click(kPanels + "BoxConfirmWatchAd/Window/ButConfirm"), {{"wait", 16}}, closeAd, Frames(3),
                   Dump("doubled"), Click(kPanels + "BoxComeBack/Window/ButCollect"), Frames(2), Dump("after")});
    ASSERT_EQ(run.status, 0) << run.output.substr(0, 2000);
    CheckPanel(s, run.dumps["box"], kPanels + "BoxComeBack/", "come-back box");
    CheckPanel(s, run.dumps["offer"], kPanels + "BoxConfirmWatchAd/", "offer over the box");
    // What COLLECT pays (the bakery keeps earning meanwhile, so not the whole wallet change).
    EXPECT_EQ(Money(run.dumps["after"]) - Money(run.dumps["doubled"]), 2 * plain);
    const json& texts = run.dumps["doubled"]["texts"];
    EXPECT_NE(texts[kPanels + "BoxComeBack/Window/TextMoneyComeBack"], run.dumps["box"]["texts"][kPanels + "BoxComeBack/Window/TextMoneyComeBack"]);
  }
}

}  // namespace
