// `firetown screenshot` end to end: the executable opens its real window under a private
// Xvfb, loads a content folder, plays a script whose clicks go through the window's mouse
// handling, and writes PNGs whose regions show what a player must see.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb_image.h>

#include "store/temp_dir.h"
#include "xvfb.h"

namespace {

namespace fs = std::filesystem;

struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> px;
  // Rows counted from the bottom, as the engine's screen.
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

template <class F>
int Count(const Picture& p, int x0, int y0, int x1, int y1, F f) {
  int n = 0;
  for (int y = std::max(0, y0); y < std::min(p.h, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(p.w, x1); ++x) {
      const unsigned char* c = p.at(x, y);
      if (f(c[0], c[1], c[2])) ++n;
    }
  return n;
}

class ScreenshotCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(xvfb_.ok()) << "Xvfb did not start; scripts/deps.sh test installs it";
  }

  // Runs the command; returns its exit status and keeps its standard error.
  int Run(const std::string& script, const std::string& extra = "") {
    fs::path file = dir_ / "script.json";
    std::ofstream(file) << script;
    std::string cmd = std::string(FIRETOWN_BINARY) + " screenshot --content " + FIRETOWN_SOURCE_DIR +
                      "/tests/screenshot/town --save " + (dir_ / "save.db").string() + " --fresh --mute --clock 1700000000" +
                      " --script " + file.string() + " --out " + (dir_ / "last.png").string() + " " + extra + " 2>" +
                      (dir_ / "err.txt").string();
    int status = std::system(cmd.c_str());
    std::ifstream in(dir_ / "err.txt");
    err_.assign(std::istreambuf_iterator<char>(in), {});
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  Xvfb xvfb_;
  TempDir temp_{"firetown-shot"};
  fs::path dir_ = temp_.path();
  std::string err_;
};

TEST_F(ScreenshotCommand, DrawsTheTownAndItsUiAtTheAskedSize) {
  std::string mid = (dir_ / "mid.png").string();
  ASSERT_EQ(Run(R"({"steps": [{"frames": 10}, {"screenshot": ")" + mid + R"("}, {"frames": 5}]})", "--size 540x960"), 0) << err_;
  Picture last = Load(dir_ / "last.png"), early = Load(mid);
  ASSERT_EQ(last.w, 540);
  ASSERT_EQ(last.h, 960);
  ASSERT_EQ(early.w, 540);
  // The burning cinema in the middle of the street has flames above its roof.
  auto flame = [](int r, int g, int b) { return r > 230 && g > 80 && g < 215 && b < 80; };
  EXPECT_GT(Count(last, 180, 650, 360, 820, flame), 200);
  // The top bar's money text: light glyph pixels over the dark blue panel.
  EXPECT_GT(Count(last, 80, 880, 330, 950, [](int r, int g, int b) { return r > 220 && g > 220 && b > 220; }), 300);
  // The call button is red with its white label.
  EXPECT_GT(Count(last, 150, 60, 390, 130, [](int r, int g, int b) { return r > 190 && g < 110 && b < 100; }), 3000);
  EXPECT_GT(Count(last, 180, 80, 360, 110, [](int r, int g, int b) { return r > 230 && g > 230 && b > 230; }), 150);
  // The figures it reports.
  EXPECT_NE(err_.find("draw calls per frame"), std::string::npos) << err_;
}

TEST_F(ScreenshotCommand, ClicksGoThroughTheWindowAndBadStepsFail) {
  // A click lands on the button through the window's mouse path (a covered or hidden
  // target would fail the step).
  EXPECT_EQ(Run(R"({"steps": [{"frames": 2}, {"click": "Canvas/CallButton"}]})"), 0) << err_;
  EXPECT_EQ(Run(R"({"steps": [{"frames": 2}, {"click": "Canvas/Panel/Upgrade"}]})"), 1);
  EXPECT_NE(err_.find("step 2"), std::string::npos) << err_;
  EXPECT_EQ(Run(R"({"steps": [{"screenshot": 5}]})"), 1);
  EXPECT_NE(err_.find("PNG path"), std::string::npos) << err_;
}

// A start that fails shows the reason in the window on the game's panel, not an empty or
// vanished window, and the command exits 1: at launch (a folder where the save should be),
// and after NEW GAME on a damaged save (a folder in the way of the new file).
TEST_F(ScreenshotCommand, AGameThatCannotStartShowsWhyInTheWindow) {
  struct Case {
    const char* name;
    bool damaged;  // a damaged save and a folder where the new file goes; else a folder as the save
    const char* script;
    const char* says;
  };
  const Case cases[] = {
      {"at-launch", false, R"({"steps": [{"frames": 2}]})", "is a folder, not a file"},
      {"after-new-game", true,
       R"({"steps": [{"frames": 2}, {"click": "Canvas/SaveCare/BoxRestore/Window/ButNewGame"}, {"frames": 2}]})",
       "step 2: the game could not start again\ncannot create the save"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path save = dir_ / c.name / "save.db";
    fs::create_directories(save.parent_path());
    if (c.damaged) {
      std::ofstream(save) << "SQLite format 3 - torn in half";
      fs::create_directories(save.string() + ".new/in-the-way");
    } else {
      fs::create_directory(save);
    }
    std::ofstream(dir_ / "script.json") << c.script;
    const fs::path shotFile = save.parent_path() / "last.png";
    const std::string cmd = std::string(FIRETOWN_BINARY) + " screenshot --content " + FIRETOWN_SOURCE_DIR +
                            "/content --save " + save.string() + " --mute --size 390x844 --clock 1700000000 --script " +
                            (dir_ / "script.json").string() + " --out " + shotFile.string() + " 2>" +
                            (dir_ / "err.txt").string();
    const int status = std::system(cmd.c_str());
    std::ifstream in(dir_ / "err.txt");
    err_.assign(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1) << err_;
    EXPECT_NE(err_.find(c.says), std::string::npos) << err_;
    Picture shot = Load(shotFile);
    ASSERT_EQ(shot.w, 390) << err_;
    ASSERT_EQ(shot.h, 844);
    // The page's dark backdrop round a cream panel with its red header strip, a white box
    // holding dark lines of text, and the green button.
    auto backdrop = [](int r, int g, int b) { return r < 40 && g < 48 && b > 36 && b < 64; };
    auto cream = [](int r, int g, int b) { return r > 235 && g > 220 && b > 195 && r - b > 12; };
    auto ink = [](int r, int g, int b) { return r < 90 && g < 90 && b < 110; };
    EXPECT_GT(Count(shot, 0, 0, 390, 60, backdrop), 390 * 60 * 9 / 10);
    EXPECT_GT(Count(shot, 40, 200, 350, 650, cream), 8000);
    EXPECT_GT(Count(shot, 50, 330, 340, 520, ink), 400) << "the reason's text";
    EXPECT_GT(Count(shot, 50, 480, 340, 620, [](int r, int g, int b) { return r > 200 && g < 130 && b < 90; }), 3000);
    EXPECT_GT(Count(shot, 100, 200, 290, 360, [](int r, int g, int b) { return g > 150 && r < 140 && b < 120; }), 3000);
  }
}

// `play` keeps the window with the reason up until the player closes it (here: a signal),
// then exits 1.
TEST_F(ScreenshotCommand, PlayWaitsWithTheReasonUntilClosed) {
  const fs::path folder = dir_ / "folder.db";
  fs::create_directory(folder);
  const std::string err = (dir_ / "err.txt").string();
  const std::string cmd = std::string(FIRETOWN_BINARY) + " play --content " + FIRETOWN_SOURCE_DIR + "/content --save " +
                          folder.string() + " --mute --size 390x844 2>" + err +
                          " & pid=$!; sleep 2; if kill -0 $pid; then kill -TERM $pid; wait $pid; else wait $pid; exit 99; fi";
  const int status = std::system(cmd.c_str());
  std::ifstream in(err);
  err_.assign(std::istreambuf_iterator<char>(in), {});
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1) << err_;
  EXPECT_NE(err_.find("firetown play: the game could not start:\n"), std::string::npos) << err_;
  EXPECT_NE(err_.find("is a folder, not a file"), std::string::npos) << err_;
}

}  // namespace

namespace {

// The contact sheet of the default content names every model; a content whose models lack a
// building kind's recipe still gets its sheet, but the command fails and names the gap.
TEST(ContactSheet, DrawsEveryModelAndFailsOnAKindWithoutARecipe) {
  Xvfb xvfb;
  ASSERT_TRUE(xvfb.ok()) << "Xvfb did not start; scripts/deps.sh test installs it";
  const fs::path dir = fs::temp_directory_path() / ("firetown-sheet-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto run = [&](const fs::path& content, std::string& err) {
    std::string cmd = std::string(FIRETOWN_BINARY) + " screenshot --contact-sheet " + (dir / "sheet.png").string() +
                      " --size 600x680 --content " + content.string() + " 2>" + (dir / "err.txt").string();
    int status = std::system(cmd.c_str());
    std::ifstream in(dir / "err.txt");
    err.assign(std::istreambuf_iterator<char>(in), {});
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  const fs::path content = fs::path(FIRETOWN_SOURCE_DIR) / "content";
  std::string err;
  ASSERT_EQ(run(content, err), 0) << err;
  EXPECT_EQ(err.find("arning"), std::string::npos) << "no recipe falls back or lacks a colour:\n" << err;
  Picture sheet = Load(dir / "sheet.png");
  ASSERT_EQ(sheet.w, 600);
  ASSERT_EQ(sheet.h, 680);
  // Models cover a good part of the grass, and the restored buildings' windows are lit.
  auto grass = [](int r, int g, int b) { return g > r + 30 && g > b + 40; };
  auto lit = [](int r, int g, int b) { return r > 230 && g > 210 && b > 90 && b < 190; };
  EXPECT_LT(Count(sheet, 0, 0, 600, 680, grass), 600 * 680 * 7 / 10);
  EXPECT_GT(Count(sheet, 0, 0, 600, 680, lit), 1500);

  // The same content without the bakery's recipe.
  const fs::path broken = dir / "content";
  fs::create_directories(broken);
  fs::copy_file(content / "sprites.json", broken / "sprites.json");
  std::string models;
  {
    std::ifstream in(content / "models.json");
    models.assign(std::istreambuf_iterator<char>(in), {});
  }
  const size_t at = models.find("\"building/bakery\"");
  ASSERT_NE(at, std::string::npos);
  models.replace(at, 17, "\"building/unused\"");
  std::ofstream(broken / "models.json") << models;
  EXPECT_EQ(run(broken, err), 1);
  EXPECT_NE(err.find("no model recipe \"building/bakery\" for Bakery"), std::string::npos) << err;
  EXPECT_TRUE(fs::exists(dir / "sheet.png"));
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

}  // namespace
