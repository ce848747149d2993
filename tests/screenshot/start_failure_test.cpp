// The screen that says why the game could not start, headless: what it shows of the reasons,
// and that its button (pressed as a finger presses it) or the back key ends it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/start_failure.h"
#include "engine/input.h"
#include "engine/object.h"
#include "engine/ui.h"

namespace {

using app::StartFailureScreen;

TEST(StartFailureScreen, ShowsTheReasonsThatFitAndCountsTheRest) {
  // A sentence of the log is shown as one; a reason that starts with a file keeps it as it is.
  const StartFailureScreen one({"the save '/s.db' is in use by a running game"});
  EXPECT_EQ(one.reason(), "The save '/s.db' is in use by a running game");
  std::vector<std::string> many;
  for (int i = 0; i < 10; ++i)
    many.push_back("scene/0" + std::to_string(i) + "-ui.json: /objects/" + std::to_string(i) +
                   "/components/0/fields/fontSize: expected an integer, got the string \"oops\"");
  StartFailureScreen screen(many, {"TRY AGAIN", "the browser's console"});
  const std::string& shown = screen.reason();
  EXPECT_EQ(shown.rfind("scene/00-ui.json: /objects/0/", 0), 0u) << shown;
  const size_t rest = shown.find("\n\n... and ");
  ASSERT_NE(rest, std::string::npos) << shown;
  int listed = 0;
  for (size_t at = shown.find("-ui.json: "); at != std::string::npos; at = shown.find("-ui.json: ", at + 1)) ++listed;
  EXPECT_GE(listed, 2) << shown;
  EXPECT_EQ(shown.substr(rest), "\n\n... and " + std::to_string(10 - listed) + " more in the browser's console");
  // The box holds what it shows.
  screen.SetScreen(390, 844);
  screen.Frame(0);
  engine::Object* text = screen.world().Find(StartFailureScreen::kReasonPath);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetComponent<engine::Text>()->text, shown);
  EXPECT_EQ(screen.world().Find(std::string(StartFailureScreen::kButtonPath) + "/Caption")->GetComponent<engine::Text>()->text,
            "TRY AGAIN");
}

TEST(StartFailureScreen, TheButtonOrTheBackKeyEndsIt) {
  {
    StartFailureScreen screen({"the save cannot be read now"});
    screen.SetScreen(390, 844);
    screen.Frame(0);
    const engine::Rect button = engine::UiScreenRect(*screen.world().Find(StartFailureScreen::kButtonPath));
    const engine::Vec2 middle{button.x + button.width / 2, button.y + button.height / 2};
    // A press beside the button is nothing.
    screen.world().injector().PointerDown({5, 5});
    screen.Frame(0.016f);
    screen.world().injector().PointerUp({5, 5});
    screen.Frame(0.016f);
    EXPECT_FALSE(screen.done());
    screen.world().injector().PointerDown(middle);
    screen.Frame(0.016f);
    screen.world().injector().PointerUp(middle);
    screen.Frame(0.016f);
    EXPECT_TRUE(screen.done());
  }
  StartFailureScreen screen({"the save cannot be read now"});
  screen.SetScreen(768, 1024);
  screen.Frame(0);
  screen.world().injector().KeyDown(engine::Key::Escape);
  screen.Frame(0.016f);
  EXPECT_TRUE(screen.done());
}

}  // namespace
