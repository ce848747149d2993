// The first fire of the default game, played in the real window under a private Xvfb: the
// script's clicks press the window's mouse, and the frames are checked where a player
// looks: the building burns (flames over it) and then is lit (its windows), the call button
// changes face when a truck is called, the earn effect shows the amount collected and the
// money text changes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "xvfb.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb_image.h>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> px;
  const unsigned char* at(int x, int y) const { return &px[(static_cast<size_t>(h - 1 - y) * w + x) * 4]; }
};

Picture Load(const fs::path& p) {
  Picture pic;
  int n = 0;
  unsigned char* data = stbi_load(p.string().c_str(), &pic.w, &pic.h, &n, 4);
  if (data) {
    pic.px.assign(data, data + static_cast<size_t>(pic.w) * pic.h * 4);
    stbi_image_free(data);
  }
  return pic;
}

struct Box {
  float x, y, w, h;
};

template <class F>
int Count(const Picture& p, Box b, F f) {
  int n = 0;
  for (int y = std::max(0, static_cast<int>(b.y)); y < std::min(p.h, static_cast<int>(b.y + b.h)); ++y)
    for (int x = std::max(0, static_cast<int>(b.x)); x < std::min(p.w, static_cast<int>(b.x + b.w)); ++x) {
      const unsigned char* c = p.at(x, y);
      if (f(c[0], c[1], c[2])) ++n;
    }
  return n;
}

// Pixels of a box that differ clearly between two pictures.
int Changed(const Picture& a, const Picture& b, Box box) {
  int n = 0;
  for (int y = std::max(0, static_cast<int>(box.y)); y < std::min(a.h, static_cast<int>(box.y + box.h)); ++y)
    for (int x = std::max(0, static_cast<int>(box.x)); x < std::min(a.w, static_cast<int>(box.x + box.w)); ++x) {
      const unsigned char *p = a.at(x, y), *q = b.at(x, y);
      n += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60;
    }
  return n;
}

// How wide the columns of a box holding at least 3 matching pixels spread, in pixels.
template <class F>
int InkWidth(const Picture& p, Box b, F f) {
  int first = -1, last = -1;
  for (int x = std::max(0, static_cast<int>(b.x)); x < std::min(p.w, static_cast<int>(b.x + b.w)); ++x)
    if (Count(p, Box{static_cast<float>(x), b.y, 1, b.h}, f) >= 3) {
      if (first < 0) first = x;
      last = x;
    }
  return first < 0 ? 0 : last - first + 1;
}

// The earn effect's warm yellow text (and the coins') over the grass.
bool GoldInk(int r, int g, int b) { return r > 120 && g > 100 && r > b + 50 && r >= g; }
// By hue, since the guide's overlay dims the picture while it is shown.
bool Flame(int r, int g, int b) { return r > 140 && g > 0.25 * r && g < 0.8 * r && b < 0.35 * r; }
bool LitWindow(int r, int g, int b) { return r > 160 && g > 0.88 * r && b > 0.35 * r && b < 0.7 * r; }

TEST(DefaultContentInTheWindow, FirstFireBurnsLightsPaysAndTheCallButtonChangesFace) {
  const fs::path content = fs::path(FIRETOWN_SOURCE_DIR) / "content";
  ASSERT_TRUE(fs::exists(content / "scene")) << "the default content is missing";
  Xvfb xvfb;
  ASSERT_TRUE(xvfb.ok()) << "Xvfb did not start; scripts/deps.sh test installs it";
  fs::path dir = fs::temp_directory_path() / ("firetown-first-fire-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string bin = FIRETOWN_BINARY, save = (dir / "save.db").string();
  auto shot = [&](const char* name) { return (dir / name).string(); };

  // Little money, so the short money text shows every dollar collected.
  ASSERT_EQ(std::system((bin + " save --save " + save + " set TotalMoney string 900").c_str()), 0);
  json steps = json::array({
      {{"frames", 2}},
      {{"where", "Cities/City0/Buildings/B0"}},
      {{"where", "Canvas/HUD/CallButton"}},
      {{"where", "Canvas/HUD/TopBar/MoneyBox/TextTotalMoney"}},
      {{"expect", {{"path", "panels.boxWelcome"}, {"equals", true}}}},
      {{"click", "Canvas/Tutorial/Box01Welcome/Bubble/ButNext"}},
      {{"frames", 2}},
      {{"screenshot", shot("clean.png")}},
      {{"click", "Canvas/Labels/City0/Label0/ButFire"}},
      {{"frames", 30}},
      {{"expect", {{"path", "buildings.0.buildState"}, {"equals", "burnt"}}}},
      {{"screenshot", shot("burnt.png")}},
      {{"click", "Canvas/HUD/CallButton"}},
      {{"frames", 10}},
      {{"screenshot", shot("called.png")}},
      {{"wait", 4}},
      {{"click", "Canvas/HUD/CallButton"}},
      {{"wait", 30}},
      {{"expect", {{"path", "buildings.0.buildState"}, {"equals", "light"}}}},
      {{"expect", {{"path", "wallet.totalMoney"}, {"equals", "0"}}}},
      {{"wait", 6}},
      {{"screenshot", shot("lit.png")}},
      {{"where", "Canvas/Labels/City0/Label0/ButEarn"}},
      {{"click", "Canvas/Labels/City0/Label0/ButEarn"}},
      {{"frames", 1}},
      {{"screenshot", shot("earned.png")}},
      {{"frames", 4}},
      {{"expect", {{"path", "wallet.totalMoney"}, {"equals", "15"}}}},
      {{"screenshot", shot("paid.png")}},
  });
  std::ofstream(dir / "first_fire.json") << json{{"steps", steps}}.dump(1);
  std::string cmd = bin + " screenshot --save " + save + " --mute --clock 1700000000 --size 540x960 --script " +
                    (dir / "first_fire.json").string() + " --out " + shot("last.png") + " >" + (dir / "out.txt").string() +
                    " 2>" + (dir / "err.txt").string();
  int status = std::system(cmd.c_str());
  std::ifstream errIn(dir / "err.txt");
  std::string err((std::istreambuf_iterator<char>(errIn)), {});
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;

  std::map<std::string, json> where;
  std::ifstream out(dir / "out.txt");
  for (std::string line; std::getline(out, line);) {
    json j = json::parse(line, nullptr, false);
    if (j.is_object() && j.contains("where")) where[j["where"].get<std::string>()] = j;
  }
  ASSERT_EQ(where.size(), 4u);
  const json& b0 = where["Cities/City0/Buildings/B0"]["screen"];
  const json& call = where["Canvas/HUD/CallButton"]["rect"];
  const json& money = where["Canvas/HUD/TopBar/MoneyBox/TextTotalMoney"]["rect"];
  // The building's body and roof (its floating label sits above).
  Box aroundB0{b0[0].get<float>() - 70, b0[1].get<float>() - 35, 140, 145};
  // The round button's inner square: its corners show the street, where people walk.
  const float callInset = call[2].get<float>() * 0.15f;
  Box callBox{call[0].get<float>() + callInset, call[1].get<float>() + callInset, call[2].get<float>() - 2 * callInset,
              call[3].get<float>() - 2 * callInset};
  Box moneyBox{money[0].get<float>(), money[1].get<float>(), money[2].get<float>(), money[3].get<float>()};
  const json& earn = where["Canvas/Labels/City0/Label0/ButEarn"]["rect"];
  const float tapX = earn[0].get<float>() + earn[2].get<float>() / 2, tapY = earn[1].get<float>() + earn[3].get<float>() / 2;

  Picture clean = Load(shot("clean.png")), burnt = Load(shot("burnt.png")), called = Load(shot("called.png"));
  Picture lit = Load(shot("lit.png")), paid = Load(shot("paid.png")), earned = Load(shot("earned.png"));
  ASSERT_EQ(clean.w, 540);
  ASSERT_EQ(paid.h, 960);

  // The building: no fire while clean, flames once burnt, lit windows and no flames once out.
  EXPECT_LT(Count(clean, aroundB0, Flame), 20);
  EXPECT_LT(Count(clean, aroundB0, LitWindow), 20);
  EXPECT_GT(Count(burnt, aroundB0, Flame), 500) << "the burnt building is on fire";
  EXPECT_LT(Count(burnt, aroundB0, LitWindow), 200);
  EXPECT_LT(Count(lit, aroundB0, Flame), 20);
  EXPECT_GT(Count(lit, aroundB0, LitWindow), 600) << "the restored building's windows are lit";

  // The earn effect rises from the tap with the amount: "+$15" is twice as wide as a bare
  // "+$" (or the first coin of the burst, which starts at the tap too).
  EXPECT_GT(InkWidth(earned, {tapX - 120, tapY - 20, 240, 60}, GoldInk), 55) << "the earn effect shows \"+$15\"";

  // Calling a truck changes the call button's face (price, then the dispatch message).
  EXPECT_GT(Changed(burnt, called, callBox), 300);
  // Collecting the income changes the money text on screen ("0" to "15").
  EXPECT_GT(Changed(lit, paid, moneyBox), 50);
  EXPECT_EQ(Changed(lit, paid, callBox), 0) << "and leaves the call button alone";
  // The pictures stay for a look when something failed.
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

}  // namespace
