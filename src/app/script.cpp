/*
 * Plays a JSON script against a running session, turning each step into frames, input, a changed
 * setting, or a check or print of the state. Run numbers the steps from 1 and passes each to Step,
 * which looks for a failed start before and after StepOnce acts on the step's single key. Waits,
 * taps, drags and pinches advance the game through Frames, which stops once the session no longer
 * runs, so the gestures ask again before they release. A refused step or a failed check throws
 * ScriptError with the step's number, and that ends the script. `quit_` remembers that the
 * application has quit and blocks the steps that need a world until a restart.
 */
#include "app/script.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <sstream>

#include "app/dump.h"
#include "app/recording.h"
#include "app/save_care.h"
#include "engine/camera.h"
#include "engine/ui.h"

namespace app {
namespace {

using nlohmann::json;

// The bounds of a script's numbers. A value outside them is the step's error rather than
// an overflow that runs no frames or turns the clock back.
constexpr double kMaxSeconds = 7 * 24 * 3600.0;                 // a week of game time in one step
// The same week at 60 frames a second: 604800 * 60 = 36288000 frames, which fits the int that
// Frames takes.
constexpr int64_t kMaxFrames = static_cast<int64_t>(kMaxSeconds) * 60;
constexpr double kMaxPixels = 1e6;                              // far off any screen, still exact in a float
constexpr int64_t kLatestClock = 253402300799;                  // 9999-12-31, as --clock allows
// The longest wait at this rate is 604800 * 1000 = 604800000 frames, still below the 2147483647 an
// int can hold. Raising this bound or kMaxSeconds needs that sum done again.
constexpr int64_t kMaxFrameRate = 1000;                          // frames a second a `frameRate` step may ask for

// Keeps bounds readable in messages: a stream alone would show 1000000 as 1e+06. Fractions such as
// 0.5 take the stream, and the limit of 1e15 keeps the cast well inside int64_t.
std::string Shown(double value) {
  if (value == std::floor(value) && std::fabs(value) < 1e15) return std::to_string(static_cast<int64_t>(value));
  std::ostringstream text;
  text << value;
  return text.str();
}

// A JSON number within [lowest, highest]; anything else, infinities included, is the step's
// error naming `what`. Every number a step reads goes through here (or WholeIn).
double NumberIn(int number, const json& value, const std::string& what, double lowest, double highest) {
  if (!value.is_number()) throw ScriptError(number, what + " must be a number");
  const double v = value.get<double>();
  // Not-a-number needs the isfinite test, because both comparisons are false for it and would let
  // it through.
  if (!std::isfinite(v) || v < lowest || v > highest)
    throw ScriptError(number, what + " must be between " + Shown(lowest) + " and " + Shown(highest) + ", got " + value.dump());
  return v;
}

// A whole JSON number within [lowest, highest].
int64_t WholeIn(int number, const json& value, const std::string& what, int64_t lowest, int64_t highest) {
  const bool whole = value.is_number_integer() ||
                     (value.is_number_unsigned() && value.get<uint64_t>() <= static_cast<uint64_t>(INT64_MAX));
  if (!whole) {
    if (value.is_number_unsigned()) throw ScriptError(number, what + " must be at most " + std::to_string(highest) + ", got " + value.dump());
    // A number written with a decimal point or an exponent is a float to the JSON parser, so 3.0
    // is refused here just as 3.5 is.
    throw ScriptError(number, what + " must be a whole number");
  }
  const int64_t v = value.get<int64_t>();
  if (v < lowest || v > highest)
    throw ScriptError(number, what + " must be between " + std::to_string(lowest) + " and " + std::to_string(highest) +
                                  ", got " + value.dump());
  return v;
}

// The shape is checked first and each coordinate's range after it, so the message can name X or Y.
// A missing key reaches this as null and gets the message about the shape. Points off the screen
// are allowed, up to kMaxPixels either way.
engine::Vec2 Point(int number, const json& value, const char* what) {
  if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
    throw ScriptError(number, std::string(what) + " must be [X, Y] in pixels");
  const std::string name(what);
  return {static_cast<float>(NumberIn(number, value[0], name + " X", -kMaxPixels, kMaxPixels)),
          static_cast<float>(NumberIn(number, value[1], name + " Y", -kMaxPixels, kMaxPixels))};
}

// A missing key is an error like a value of the wrong type; there is no default.
float Number(int number, const json& object, const char* key, double lowest, double highest) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_number())
    throw ScriptError(number, std::string("\"") + key + "\" must be a number");
  return static_cast<float>(NumberIn(number, *it, std::string("\"") + key + "\"", lowest, highest));
}

// At least one frame, because Drag and Pinch divide by the result and must reach their end point.
// At 60 frames a second 0.25 seconds gives 15, while 0.001 rounds to 0 and becomes 1.
int FramesFor(float seconds, int frameRate) {
  return std::max(1, static_cast<int>(std::lround(seconds * static_cast<float>(frameRate))));
}

// A decimal number held as a JSON number or as a text of digits (money strings).
struct Decimal {
  // Stays false for anything that cannot be read as a number; the other fields count only when it
  // is true.
  bool ok = false;
  bool isInteger = false;
  // The magnitude without sign or leading zeros, filled in for negative numbers too. Compare
  // relies on this: a longer text is then a larger magnitude.
  std::string digits;  // canonical, when isInteger and non-negative
  bool negative = false;
  // Used when either side is not a whole number. A double is exact for whole numbers only up to
  // 2^53.
  double value = 0;
};

// Whole numbers, whether JSON numbers or texts of digits, keep every digit. Other numbers and
// texts are held as a double only. Booleans, null, lists and objects come back with `ok` false.
Decimal ToDecimal(const json& v) {
  Decimal d;
  if (v.is_number_integer() || v.is_number_unsigned()) {
    d.ok = d.isInteger = true;
    d.value = v.get<double>();
    // Unsigned values are taken apart from signed ones because those above the int64_t range would
    // not survive the signed branch.
    if (v.is_number_unsigned()) {
      d.digits = std::to_string(v.get<uint64_t>());
    } else {
      int64_t i = v.get<int64_t>();
      d.negative = i < 0;
      // Negating the lowest int64_t directly would overflow. Adding 1 first avoids that: -5
      // becomes 4 + 1 = 5, and the lowest value becomes 9223372036854775807 + 1 in unsigned
      // arithmetic.
      d.digits = std::to_string(i < 0 ? -(i + 1) + 1ull : static_cast<uint64_t>(i));
    }
  } else if (v.is_number()) {
    d.ok = true;
    d.value = v.get<double>();
  } else if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    if (s.empty()) return d;
    size_t start = s[0] == '-' ? 1 : 0;
    // A lone minus sign has no digits and is not a number.
    if (start == s.size()) return d;
    bool digitsOnly = true;
    for (size_t i = start; i < s.size(); ++i) digitsOnly &= (s[i] >= '0' && s[i] <= '9');
    if (digitsOnly) {
      d.ok = d.isInteger = true;
      d.negative = start == 1;
      size_t nz = s.find_first_not_of('0', start);
      // "007" becomes "7", and a text of zeros alone, where nothing else is found, becomes "0".
      d.digits = nz == std::string::npos ? "0" : s.substr(nz);
      // "-0" loses its sign, or Compare would put it below "0".
      if (d.digits == "0") d.negative = false;
      d.value = std::strtod(s.c_str(), nullptr);
      return d;
    }
    char* end = nullptr;
    d.value = std::strtod(s.c_str(), &end);
    // The whole text must have been used, so "1.5" counts and "12abc" does not. strtod also
    // accepts "nan" and "inf", which is why Expect tests its bounds for being finite.
    d.ok = end == s.c_str() + s.size();
  }
  return d;
}

// -1, 0, 1; exact for whole numbers of any length.
int Compare(const Decimal& a, const Decimal& b) {
  // 9007199254740993 and 9007199254740992 are the same double, yet they differ here in their last
  // digit.
  if (a.isInteger && b.isInteger) {
    if (a.negative != b.negative) return a.negative ? -1 : 1;
    int sign = a.negative ? -1 : 1;
    // With equal signs, the longer text is the larger magnitude, and `sign` turns the answer round
    // for negative numbers: 999 against 1000 gives -1, -999 against -1000 gives 1.
    if (a.digits.size() != b.digits.size()) return a.digits.size() < b.digits.size() ? -sign : sign;
    // At equal length the order of the texts is the order of the numbers.
    int c = a.digits.compare(b.digits);
    return c == 0 ? 0 : (c < 0 ? -sign : sign);
  }
  return a.value < b.value ? -1 : (a.value > b.value ? 1 : 0);
}

bool Equal(const json& actual, const json& expected) {
  if (actual == expected) return true;
  // One side must be a real JSON number before texts are read as numbers. The text "1000" thus
  // equals the number 1000, while the texts "007" and "7" remain different.
  bool numericSide = actual.is_number() || expected.is_number();
  if (numericSide) {
    Decimal a = ToDecimal(actual), e = ToDecimal(expected);
    return a.ok && e.ok && Compare(a, e) == 0;
  }
  return false;
}

// {"ads": {"fillRate": F, "loadSeconds": S, "failPattern": "x.x", "rewardedSeconds": S,
// "interstitialSeconds": S}}: any of the keys; loads already running keep their time.
void SetAdNetwork(int number, const json& value, engine::AdNetworkSettings& settings) {
  if (!value.is_object() || value.empty()) throw ScriptError(number, "\"ads\" must be an object of ad network settings");
  // Settings are stored as they are read, so those ahead of a bad key have already changed when
  // the error is thrown.
  for (const auto& [key, v] : value.items()) {
    if (key == "failPattern") {
      if (!v.is_string()) throw ScriptError(number, "\"failPattern\" must be a text of 'x' (fail) and '.' (fill)");
      settings.failPattern = v.get<std::string>();
      continue;
    }
    float* field = key == "fillRate" ? &settings.fillRate
                   : key == "loadSeconds" ? &settings.loadSeconds
                   : key == "rewardedSeconds" ? &settings.rewardedSeconds
                   : key == "interstitialSeconds" ? &settings.interstitialSeconds
                   : nullptr;
    // An unknown key is refused, so a misspelt setting cannot pass unnoticed.
    if (field == nullptr) throw ScriptError(number, "\"ads\" knows no setting \"" + key + "\"");
    const double max = key == "fillRate" ? 1.0 : 3600.0;
    // fillRate is a share from 0 to 1; the other three are seconds, up to an hour. Written as a
    // negated range, the test also turns away not-a-number.
    if (!v.is_number() || !(v.get<double>() >= 0 && v.get<double>() <= max))
      throw ScriptError(number, "\"" + key + "\" must be a number from 0 to " + (key == "fillRate" ? "1" : "3600"));
    *field = v.get<float>();
  }
}

}  // namespace

// Follows a dotted path such as `items.0.name` through objects by key and through arrays by index
// or `length`. It returns null as soon as a part is missing. The result points into `root`, so it
// must not outlive it. An empty path asks for a key with an empty name, not for the root.
const json* LookupPath(const json& root, const std::string& path) {
  const json* node = &root;
  size_t start = 0;
  // The `<=` gives a path ending in a dot one last, empty part, so "a." is not taken for "a".
  while (start <= path.size()) {
    size_t dot = path.find('.', start);
    std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (node->is_object()) {
      auto it = node->find(part);
      if (it == node->end()) return nullptr;
      node = &*it;
    } else if (node->is_array()) {
      if (part == "length") {
        // The size is not a node of the document, so it needs a place that outlasts the call. The
        // next `length` lookup on this thread overwrites it.
        thread_local json length;
        length = node->size();
        node = &length;
      } else {
        // An index too big for a number is past the end of any array, not an error of its own.
        size_t index = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), index);
        // from_chars takes digits only, so "-1" fails at once, and "2x" is refused because it
        // stops before the end.
        if (part.empty() || error != std::errc() || end != part.data() + part.size()) return nullptr;
        if (index >= node->size()) return nullptr;
        node = &(*node)[index];
      }
    } else {
      return nullptr;
    }
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return node;
}

void ScriptRunner::Run(const json& script) {
  // Number 0 stands for the script as a whole, since no step has begun.
  if (!script.is_object() || !script.contains("steps") || !script["steps"].is_array())
    throw ScriptError(0, "a script is an object {\"steps\": [...]}");
  int number = 0;
  for (const json& step : script["steps"]) Step(++number, step);
}

void ScriptRunner::Frames(int count) {
  // The test comes before every frame, so a long wait ends when the session does. `afterFrame`
  // still runs after the frame in which that happened and must look for itself.
  for (int i = 0; i < count && session_.running(); ++i) {
    if (beforeFrame) beforeFrame();
    // Game time moves by a fixed amount whatever the real speed: two seconds at 60 are 120 frames
    // of 1/60.
    session_.Frame(1.0f / static_cast<float>(frameRate_));
    if (afterFrame) afterFrame();
  }
}

// A launch the game made itself (after a restore, an import or a new game) that failed: no
// step can go on without a world.
void ScriptRunner::StopIfNotStarted(int number) {
  if (!session_.failedToStart()) return;
  std::string reason = "the game could not start again";
  for (const auto& e : session_.errors()) reason += "\n" + e;
  throw ScriptError(number, reason);
}

void ScriptRunner::Step(int number, const json& step) {
  StopIfNotStarted(number);
  StepOnce(number, step);
  // Checked again here so the error carries the number of the step that caused the failed launch.
  StopIfNotStarted(number);
}

// The order of the branches is part of the rules. Those above the `quit_` test can run after the
// application has quit, while those below it use the world and cannot.
void ScriptRunner::StepOnce(int number, const json& step) {
  if (!step.is_object() || step.size() != 1) throw ScriptError(number, "a step is an object with exactly one key");
  const std::string& kind = step.begin().key();
  const json& value = step.begin().value();

  if (kind == "restart") {
    if (value != true) throw ScriptError(number, "\"restart\" must be true");
    if (!session_.Restart()) {
      std::string reason = "restart failed";
      for (const auto& e : session_.errors()) reason += "\n" + e;
      throw ScriptError(number, reason);
    }
    // With a world running again, the steps that need one are allowed once more.
    quit_ = false;
    return;
  }
  if (kind == "dump") {
    out_ << json{{"label", value}, {"state", DumpState(session_)}}.dump() << "\n";
    return;
  }
  if (kind == "expect") {
    Expect(number, value);
    return;
  }
  if (kind == "where") {
    Where(number, value);
    return;
  }
  // The clock, ads and clipboard steps change what the game sees without input: a recording
  // of a scripted window keeps them as they stand.
  if (kind == "clock") {
    if (!value.is_number()) throw ScriptError(number, "\"clock\" must be a number of seconds");
    if (!session_.simClock()) throw ScriptError(number, "\"clock\" needs a manual clock (--clock)");
    // Forward only, and never past the latest time --clock accepts.
    const int64_t now = session_.simClock()->NowLocal();
    // The bound is the time left until kLatestClock: with the clock at 253402300000 a step may
    // jump 799 seconds at most. The max gives 0 when the clock already stands beyond it.
    const double most = static_cast<double>(std::max<int64_t>(0, kLatestClock - now));
    session_.simClock()->Jump(static_cast<int64_t>(
        NumberIn(number, value, "\"clock\" (seconds forward, to at most " + std::to_string(kLatestClock) + ")", 0, most)));
    // Recorded only after the jump was accepted, so a refused step does not end up in the
    // recording.
    if (session_.recording()) session_.recording()->Step(step);
    return;
  }
  if (kind == "ads") {
    SetAdNetwork(number, value, session_.ads().settings);
    if (session_.recording()) session_.recording()->Step(step);
    return;
  }
  if (kind == "clipboard") {
    if (!value.is_string()) throw ScriptError(number, "\"clipboard\" must be a text");
    // SaveCare hands out this in-memory clipboard only while no other has been set with
    // SetClipboard.
    session_.saves().memoryClipboard().text = value.get<std::string>();
    if (session_.recording()) session_.recording()->Step(step);
    return;
  }
  // The caller's own steps come before the built-in ones below and before the `quit_` test, so the
  // hook can take over a kind and must check by itself that the session runs.
  if (extraStep && extraStep(number, kind, value)) return;
  if (quit_) throw ScriptError(number, "the application has quit; only \"restart\", \"dump\" and \"expect\" may follow");

  if (kind == "frames") {
    Frames(static_cast<int>(WholeIn(number, value, "\"frames\"", 0, kMaxFrames)));
  } else if (kind == "wait") {
    // Unlike a gesture, a wait may round down to nothing: 0.5 seconds at 60 is 30 frames, 0.004
    // seconds is none.
    Frames(static_cast<int>(std::lround(NumberIn(number, value, "\"wait\" (seconds)", 0, kMaxSeconds) * frameRate_)));
  } else if (kind == "frameRate") {
    // Holds for all later steps, also across a restart, until another `frameRate` step.
    frameRate_ = static_cast<int>(WholeIn(number, value, "\"frameRate\" (frames a second)", 1, kMaxFrameRate));
  } else if (kind == "click") {
    if (!value.is_string()) throw ScriptError(number, "\"click\" must be an object path");
    Click(number, value.get<std::string>());
  } else if (kind == "tap") {
    Tap(Point(number, value, "\"tap\""));
  } else if (kind == "drag") {
    if (!value.is_object()) throw ScriptError(number, "\"drag\" must be {\"from\", \"to\", \"seconds\"}");
    Drag(Point(number, value.value("from", json()), "\"from\""), Point(number, value.value("to", json()), "\"to\""),
         Number(number, value, "seconds", 0, kMaxSeconds));
  } else if (kind == "pinch") {
    if (!value.is_object()) throw ScriptError(number, "\"pinch\" must be {\"center\", \"from\", \"to\", \"seconds\"}");
    Pinch(Point(number, value.value("center", json()), "\"center\""), Number(number, value, "from", 0, kMaxPixels),
          Number(number, value, "to", 0, kMaxPixels), Number(number, value, "seconds", 0, kMaxSeconds));
  } else if (kind == "key") {
    if (value != "back") throw ScriptError(number, "\"key\" knows only \"back\"");
    // Press and release fall in separate frames, so the game sees the key held for one frame
    // before it goes up.
    session_.world().injector().KeyDown(engine::Key::Escape);
    Frames(1);
    session_.world().injector().KeyUp(engine::Key::Escape);
    Frames(1);
  } else if (kind == "pause" || kind == "resume") {
    if (value != true) throw ScriptError(number, "\"" + kind + "\" must be true");
    session_.Pause(kind == "pause");
  } else if (kind == "input") {
    // Raw events for the next frame, as a recorded session holds them.
    if (!value.is_array()) throw ScriptError(number, "\"input\" must be a list of input events");
    for (size_t i = 0; i < value.size(); ++i) {
      try {
        // The events are only queued; they wait for a later step that runs a frame.
        session_.world().input().Queue(ReadInputEvent(value[i]));
      } catch (const std::invalid_argument& e) {
        // Rethrown as a ScriptError so the message names both the step and the event, counted from
        // 1.
        throw ScriptError(number, "\"input\" event " + std::to_string(i + 1) + ": " + e.what());
      }
    }
  } else if (kind == "screen") {
    // The window was resized while it was recorded.
    if (!value.is_array() || value.size() != 2)
      throw ScriptError(number, "\"screen\" must be [WIDTH, HEIGHT] in pixels");
    session_.world().screen().width = static_cast<int>(WholeIn(number, value[0], "\"screen\" width", 1, 16384));
    session_.world().screen().height = static_cast<int>(WholeIn(number, value[1], "\"screen\" height", 1, 16384));
  } else if (kind == "quit") {
    if (value != true) throw ScriptError(number, "\"quit\" must be true");
    session_.Quit();
    quit_ = true;
  } else {
    throw ScriptError(number, "unknown step \"" + kind + "\"");
  }
  // A quit the game asked for itself, for instance from a button, is carried out here, once the
  // step is complete.
  if (session_.running() && session_.world().quitRequested()) {
    session_.Quit();
    quit_ = true;
  }
}

void ScriptRunner::Where(int number, const json& value) {
  // Where an object is on screen: a UI object's rectangle (and its shown children's, in
  // order: the rows or cards a layout placed), a world object's point through the main
  // camera; pixels from the lower left, one JSON line.
  if (!value.is_string()) throw ScriptError(number, "\"where\" must be an object path");
  if (!session_.running()) throw ScriptError(number, "the application has quit");
  engine::Object* o = session_.world().Find(value.get<std::string>());
  if (!o) throw ScriptError(number, "no object at \"" + value.get<std::string>() + "\"");
  auto rect = [](const engine::Object& x) {
    engine::Rect r = engine::UiScreenRect(x);
    return json::array({r.x, r.y, r.width, r.height});
  };
  json line{{"where", value}, {"shown", o->activeInHierarchy()}};
  if (engine::UiCanvasOf(*o)) {
    line["rect"] = rect(*o);
    json children = json::array();
    for (int i = 0; i < o->ChildCount(); ++i) {
      const engine::Object* c = o->Child(i);
      // Children that are switched off or being destroyed take no part in what the player sees, so
      // they are left out.
      if (c->activeSelf() && !c->isDying()) children.push_back({{"name", c->name()}, {"rect", rect(*c)}});
    }
    line["children"] = std::move(children);
  } else if (engine::Camera* cam = session_.world().mainCamera()) {
    // For an object outside a canvas. Without a main camera the line carries neither `rect` nor
    // `screen`.
    engine::Vec3 p = cam->WorldToScreenPoint(o->position());
    line["screen"] = {p.x, p.y};
  }
  out_ << line.dump() << "\n";
}

// Finds the button and makes sure a finger could press it: shown, its centre on the screen and
// nothing above it. Only then is the centre tapped, so a script cannot press what a player could
// not reach.
void ScriptRunner::Click(int number, const std::string& path) {
  engine::World& world = session_.world();
  engine::Object* target = world.Find(path);
  if (!target) throw ScriptError(number, "no object at \"" + path + "\"");
  if (!target->activeInHierarchy()) throw ScriptError(number, "\"" + path + "\" is not shown");
  auto* button = target->GetComponent<engine::Button>();
  if (!button) throw ScriptError(number, "\"" + path + "\" is not a button");
  engine::Rect rect = engine::UiScreenRect(*target);
  engine::Vec2 centre = rect.center();
  // Like a finger: it cannot reach a button off the screen (a label far along the street),
  // and whatever is on top there takes the press.
  const engine::Screen& screen = world.screen();
  // The right and upper edges are outside: on a screen 720 wide, 719.5 is on it and 720 is not.
  if (!(centre.x >= 0 && centre.y >= 0 && centre.x < static_cast<float>(screen.width) &&
        centre.y < static_cast<float>(screen.height)))
    throw ScriptError(number, "\"" + path + "\" cannot be clicked: its centre (" + Shown(std::round(centre.x)) + ", " +
                                  Shown(std::round(centre.y)) + ") is off the " + std::to_string(screen.width) + "x" +
                                  std::to_string(screen.height) + " screen; pan or scroll to it first");
  engine::Button* hit = engine::UiHitTest(world, centre);
  if (hit != button) {
    // Name what lies on top: the button that would take the press, else the picture or
    // text that swallows it.
    const engine::Object* top = engine::UiRaycast(world, centre);
    std::string over = hit ? hit->object()->Path() : top ? top->Path() : std::string("nothing clickable");
    throw ScriptError(number, "\"" + path + "\" cannot be clicked: its centre is covered by " + over);
  }
  Tap(centre);
}

// Press and release take a frame each. With the `pointer` hooks set they go through the window's
// mouse, otherwise as touch 0 straight into the world.
void ScriptRunner::Tap(engine::Vec2 at) {
  if (pointer.press) {
    pointer.press(at);
    Frames(1);
    if (!session_.running()) return;
    pointer.release(at);
    Frames(1);
    return;
  }
  auto& input = session_.world().injector();
  input.TouchBegin(0, at);
  Frames(1);
  if (!session_.running()) return;
  // The injector is fetched again, because the frame in between may have replaced the world and
  // left `input` pointing at the old one.
  session_.world().injector().TouchEnd(0, at);
  Frames(1);
}

void ScriptRunner::Drag(engine::Vec2 from, engine::Vec2 to, float seconds) {
  if (pointer.press) {
    pointer.press(from);
    Frames(1);
    int steps = FramesFor(seconds, frameRate_);
    for (int i = 1; i <= steps && session_.running(); ++i) {
      // Half a second at 60 frames a second makes 30 moves, so a drag from x 100 to 400 goes to
      // 110 first and ends on 400. The release then happens where the last move was.
      pointer.move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
      Frames(1);
    }
    if (!session_.running()) return;
    pointer.release(to);
    Frames(1);
    return;
  }
  session_.world().injector().TouchBegin(0, from);
  Frames(1);
  int steps = FramesFor(seconds, frameRate_);
  for (int i = 1; i <= steps && session_.running(); ++i) {
    float t = static_cast<float>(i) / static_cast<float>(steps);
    // Asked of the session for each move, as the world may change between frames.
    session_.world().injector().TouchMove(0, from + (to - from) * t);
    Frames(1);
  }
  if (!session_.running()) return;
  session_.world().injector().TouchEnd(0, to);
  Frames(1);
}

// Sends two touches even when the mouse hooks are set, since those carry a single point. The
// fingers lie level on either side of the centre: a distance of 200 around x 360 puts them at 260
// and 460.
void ScriptRunner::Pinch(engine::Vec2 center, float from, float to, float seconds) {
  auto fingers = [&](float distance) {
    engine::Vec2 half{distance * 0.5f, 0};
    return std::pair{center - half, center + half};
  };
  auto [a0, b0] = fingers(from);
  session_.world().injector().TouchBegin(0, a0);
  session_.world().injector().TouchBegin(1, b0);
  Frames(1);
  int steps = FramesFor(seconds, frameRate_);
  for (int i = 1; i <= steps && session_.running(); ++i) {
    // The distance changes evenly: from 100 to 300 in four steps it is 150, 200, 250 and 300.
    float d = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
    auto [a, b] = fingers(d);
    session_.world().injector().TouchMove(0, a);
    session_.world().injector().TouchMove(1, b);
    Frames(1);
  }
  if (!session_.running()) return;
  auto [a1, b1] = fingers(to);
  session_.world().injector().TouchEnd(0, a1);
  session_.world().injector().TouchEnd(1, b1);
  Frames(1);
}

void ScriptRunner::Expect(int number, const json& expectation) {
  if (!expectation.is_object() || !expectation.contains("path") || !expectation["path"].is_string())
    throw ScriptError(number, "\"expect\" needs a \"path\"");
  const std::string path = expectation["path"].get<std::string>();
  // The state is dumped afresh for each check. `actual` points into it, so `state` must live to
  // the end of the method.
  json state = DumpState(session_);
  const json* actual = LookupPath(state, path);
  // `absent` stands alone: when it is given, no other condition in the step is looked at.
  if (expectation.contains("absent")) {
    if (expectation["absent"] != true) throw ScriptError(number, "\"absent\" must be true");
    if (actual) throw ScriptError(number, "expected " + path + " to be absent, got " + actual->dump());
    return;
  }
  if (!actual) throw ScriptError(number, "expected " + path + " to exist");
  // Guards against a step that checks nothing, such as one with a misspelt `equals`, which would
  // otherwise pass.
  bool checked = false;
  if (expectation.contains("equals")) {
    checked = true;
    if (!Equal(*actual, expectation["equals"]))
      throw ScriptError(number, "expected " + path + " == " + expectation["equals"].dump() + ", got " + actual->dump());
  }
  // Both bounds may be given together, and with `equals`; each one present must hold.
  for (const char* bound : {"at_least", "at_most"}) {
    if (!expectation.contains(bound)) continue;
    checked = true;
    Decimal a = ToDecimal(*actual), b = ToDecimal(expectation[bound]);
    // A bound of "nan" or "inf" compares as nothing and would pass every value.
    if (b.ok && !b.isInteger && !std::isfinite(b.value))
      throw ScriptError(number, std::string(bound) + " must be a finite number, got " + expectation[bound].dump());
    if (!a.ok || !b.ok) throw ScriptError(number, std::string(bound) + " compares numbers; " + path + " is " + actual->dump());
    int c = Compare(a, b);
    bool ok = std::string(bound) == "at_least" ? c >= 0 : c <= 0;
    // The sign tells which bound failed: below zero only `at_least` can fail, above zero only
    // `at_most`.
    if (!ok) throw ScriptError(number, "expected " + path + " " + (c < 0 ? ">= " : "<= ") + expectation[bound].dump() + ", got " + actual->dump());
  }
  if (!checked) throw ScriptError(number, "\"expect\" needs \"equals\", \"at_least\" or \"at_most\"");
}

}  // namespace app
