// The window front end around a session: the game's render-resolution request becomes the
// size of what is drawn (and of the screen the game sees), kept as a factor of the window.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "app/platform/front.h"
#include "app/session.h"
#include "store/temp_dir.h"
#include "xvfb.h"

namespace {

TEST(Front, RenderResolutionRequestScalesTheTarget) {
  Xvfb xvfb;
  ASSERT_TRUE(xvfb.ok()) << "Xvfb did not start; scripts/deps.sh test installs it";
  const TempDir saves("firetown-front");  // before the session, so it goes after it
  app::SessionOptions options;
  options.content = std::filesystem::path(FIRETOWN_SOURCE_DIR) / "tests/screenshot/town";
  options.save = saves.path() / "save.db";
  options.manualClock = true;
  options.clockStart = 1700000000;
  app::Session session(options);
  app::platform::FrontOptions front;
  front.audio = false;
  front.window.visible = false;
  front.fixedWidth = 1000;
  front.fixedHeight = 1600;
  app::platform::Front window(session, front);
  ASSERT_TRUE(window.Open(options.content)) << window.error();
  ASSERT_TRUE(session.Boot());
  window.Attach();
  EXPECT_EQ(session.world().screen().width, 1000);
  EXPECT_EQ(session.world().screen().height, 1600);

  // As the game does on a large screen at its first frame: 0.6 of the size.
  session.world().screen().SetResolution(600, 960, true);
  window.PrepareFrame();
  EXPECT_EQ(window.targetWidth(), 600);
  EXPECT_EQ(window.targetHeight(), 960);
  EXPECT_EQ(session.world().screen().width, 600) << "the game sees the screen it asked for";
  session.Frame(1.0f / 60);
  window.DrawFrame(false);
  // The picture keeps the window's pixels: the world is drawn at the game's size and scaled
  // up, the UI at full size so text stays sharp.
  auto pic = window.renderer().ReadPixels();
  EXPECT_EQ(pic.width, 1000);
  EXPECT_EQ(pic.height, 1600);
  // The factor holds on later frames rather than being applied again.
  window.PrepareFrame();
  EXPECT_EQ(window.targetWidth(), 600);
  session.Quit();
  std::filesystem::remove(options.save);
  std::filesystem::path analytics = options.save;
  std::filesystem::remove(analytics.replace_extension(".analytics.jsonl"));
}

}  // namespace
