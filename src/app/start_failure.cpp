#include "app/start_failure.h"

#include <algorithm>
#include <cmath>

#include "engine/input.h"
#include "engine/object.h"
#include "engine/ui.h"
#include "engine/ui_layout.h"

namespace app {
namespace {

// The game's panel colours (tools/content_gen/widgets.py) and the page's own.
constexpr engine::Color kDark{0x2B / 255.0f, 0x2D / 255.0f, 0x42 / 255.0f};
constexpr engine::Color kMuted{0x5C / 255.0f, 0x67 / 255.0f, 0x84 / 255.0f};
constexpr engine::Color kBackdrop{0x1D / 255.0f, 0x24 / 255.0f, 0x30 / 255.0f};
constexpr engine::Color kTitle{0xF4 / 255.0f, 0x90 / 255.0f, 0x0C / 255.0f};

// A rectangle anchored at (ax, ay) of its parent, pivot (px, py), offset and sized in canvas
// units, as the content's panels are laid out.
engine::RectTransform* Place(engine::Object* o, float ax, float ay, float x, float y, float w, float h, float px = 0.5f,
                             float py = 0.5f) {
  auto* rect = o->AddComponent<engine::RectTransform>();
  rect->SetAnchors({ax, ay}, {ax, ay});
  rect->SetPivot({px, py});
  rect->SetAnchoredPosition({x, y});
  rect->SetSizeDelta({w, h});
  return rect;
}

engine::RectTransform* Fill(engine::Object* o, float inset = 0) {
  auto* rect = o->AddComponent<engine::RectTransform>();
  rect->SetAnchors({0, 0}, {1, 1});
  rect->SetSizeDelta({-2 * inset, -2 * inset});
  return rect;
}

engine::Image* Picture(engine::Object* o, const std::string& sprite, engine::Color color = engine::Color::White()) {
  auto* image = o->AddComponent<engine::Image>();
  image->sprite = sprite;
  image->color = color;
  return image;
}

engine::Text* Label(engine::Object* o, const std::string& text, int size, engine::Color color,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
  auto* label = o->AddComponent<engine::Text>();
  label->text = text;
  label->fontSize = size;
  label->color = color;
  label->alignment = alignment;
  return label;
}

// The log's reasons start in lower case, to follow a prefix; shown alone they are sentences.
// A reason that starts with a file's path keeps it as it is.
std::string AsSentence(std::string error) {
  const size_t word = error.find_first_not_of("abcdefghijklmnopqrstuvwxyz");
  if (!error.empty() && word != 0 && (word == std::string::npos || error[word] == ' '))
    error[0] = static_cast<char>(error[0] - 'a' + 'A');
  return error;
}

// What the reason box shows, at what font size, and how tall the box is: as many reasons as
// fit at a size a phone still reads (the rest are counted, and printed where the player can
// read them), from an estimate of the lines they wrap into (the renderer wraps; a best fit
// would shrink the text to one line instead).
struct ShownReason {
  std::string text;
  int fontSize = 24;
  float boxHeight = 120;
};

ShownReason ComposeReason(const std::vector<std::string>& errors, const std::string& restIn) {
  constexpr float kWidth = 516, kMaxHeight = 470, kPad = 44;
  if (errors.empty()) return {"No reason was given; " + restIn + " may say more.", 26, 120};
  const size_t total = std::min(errors.size(), StartFailureScreen::kShownErrors);
  ShownReason shown;
  for (int size : {26, 24, 22}) {
    const float perLine = kWidth / (0.54f * static_cast<float>(size));
    const float lineHeight = 1.25f * static_cast<float>(size);
    const int maxLines = static_cast<int>((kMaxHeight - kPad) / lineHeight);
    auto linesOf = [&](const std::string& text) {
      return std::max(1, static_cast<int>(std::ceil(static_cast<float>(text.size()) / perLine)));
    };
    std::string text;
    int lines = 0;
    size_t count = 0;
    for (; count < total; ++count) {
      const int needs = linesOf(errors[count]) + (count > 0 ? 1 : 0);
      const int more = count + 1 < errors.size() ? 2 : 0;  // a blank line and "... and N more"
      if (lines + needs + more > maxLines) break;
      if (count > 0) text += "\n\n";
      text += AsSentence(errors[count]);
      lines += needs;
    }
    if (count < errors.size() && size != 22) continue;
    if (count == 0) {
      // One reason longer than the box: its start, the whole of it where the rest are.
      const size_t fits = static_cast<size_t>(perLine * static_cast<float>(maxLines - 2));
      text = AsSentence(errors[0]).substr(0, fits) + "...";
      lines = maxLines - 2;
      count = 1;
      if (errors.size() == 1) {
        text += "\n\nThe whole of it is in " + restIn + ".";
        lines += 2;
      }
    }
    if (count < errors.size()) {
      text += "\n\n... and " + std::to_string(errors.size() - count) + " more in " + restIn;
      lines += 2;
    }
    shown = {text, size, std::max(120.0f, lineHeight * static_cast<float>(lines) + kPad)};
    break;
  }
  return shown;
}

}  // namespace

StartFailureScreen::StartFailureScreen(const std::vector<std::string>& errors, StartFailureOptions options)
    : world_(std::make_unique<engine::World>(1)) {
  const ShownReason fit = ComposeReason(errors, options.restIn);
  reason_ = fit.text;
  engine::World& w = *world_;
  engine::Object* root = w.Create("Canvas");
  auto* canvas = root->AddComponent<engine::Canvas>();
  // As the game's canvas: the whole 720 x 1280 panel area stays on any screen shape.
  canvas->screenMatchMode = engine::ScreenMatchMode::Expand;
  engine::Object* screen = w.Create("StartFailure", root);
  Fill(screen);
  Picture(screen, "", kBackdrop)->raycastTarget = false;
  engine::Object* safe = w.Create("Safe", screen);
  Fill(safe);
  safe->AddComponent<engine::SafeArea>();

  // The panel keeps clear of a notch and a home bar.
  engine::Object* window = w.Create("Window", safe);
  Place(window, 0.5f, 0.5f, 0, -20, 620, fit.boxHeight + 440);
  Picture(window, "PanelWindow");
  engine::Object* name = w.Create("Name", window);
  Place(name, 0.5f, 1, 0, 16, 600, 70, 0.5f, 0);
  Label(name, "Firetown", 48, kTitle);
  engine::Object* header = w.Create("Header", window);
  Place(header, 0.5f, 1, 0, -8, 560, 92, 0.5f, 1);
  Picture(header, "PanelHeader");
  engine::Object* title = w.Create("Title", header);
  Fill(title);
  Label(title, "CANNOT START", 40, engine::Color::White());

  engine::Object* head = w.Create("TextHead", window);
  Place(head, 0.5f, 1, 0, -116, 560, 60, 0.5f, 1);
  Label(head, "The game could not start:", 30, kDark);

  engine::Object* box = w.Create("Reason", window);
  Place(box, 0.5f, 1, 0, -186, 560, fit.boxHeight, 0.5f, 1);
  Picture(box, "PanelRow");
  engine::Object* reason = w.Create("TextReason", box);
  Fill(reason, 22);
  Label(reason, reason_, fit.fontSize, kDark, engine::TextAnchor::MiddleLeft);

  engine::Object* advice = w.Create("TextAdvice", window);
  Place(advice, 0.5f, 0, 0, 142, 560, 96, 0.5f, 0);
  Label(advice, "Nothing has been deleted. Put right what is said above, then start the game again.", 24, kMuted);

  engine::Object* button = w.Create("ButClose", window);
  Place(button, 0.5f, 0, 0, 30, 300, 92, 0.5f, 0);
  Picture(button, "ButtonGreen");
  button->AddComponent<engine::Button>()->onClick = [this] { done_ = true; };
  engine::Object* caption = w.Create("Caption", button);
  Fill(caption);
  Label(caption, options.button, 30, engine::Color::White());
}

StartFailureScreen::~StartFailureScreen() = default;

void StartFailureScreen::SetScreen(int width, int height, const float safeArea[4]) {
  engine::Screen& s = world_->screen();
  s.width = width;
  s.height = height;
  if (safeArea != nullptr) {
    s.safeLeft = safeArea[0];
    s.safeTop = safeArea[1];
    s.safeRight = safeArea[2];
    s.safeBottom = safeArea[3];
  }
}

void StartFailureScreen::Frame(float dt) {
  world_->Frame(dt);
  if (world_->input().GetKeyDown(engine::Key::Escape)) done_ = true;
}

}  // namespace app
