/*
 * Turns a running session into a JSON script, and script events back into engine input. Input
 * queues events; Frame moves the queue into a step placed ahead of the frame about to run and
 * otherwise just counts, so a quiet stretch becomes one "frames" entry. Step writes the pending
 * count and queue before its own entry, which keeps the script in the order things happened.
 * Script closes the open count on a copy, and Write saves that copy through a temporary file.
 */
#include "app/recording.h"

#include <cmath>
#include <fstream>
#include <stdexcept>

#include "app/session.h"

namespace app {
namespace {

using nlohmann::json;
using Kind = engine::InputEvent::Kind;

// The keys a script names, in engine::Key order (Escape is the phone's back key).
const char* const kKeyNames[] = {"back", "space", "enter", "left", "right", "up", "down", "plus", "minus"};
// A key added to the engine without a name here would let the lookup by id read past the table;
// this stops the build instead.
static_assert(sizeof kKeyNames / sizeof kKeyNames[0] == static_cast<size_t>(engine::Key::Count));

json At(engine::Vec2 p) { return json::array({p.x, p.y}); }

engine::Vec2 ReadAt(const json& value) {
  const json* at = value.contains("at") ? &value["at"] : nullptr;
  // The order of the tests matters: indexing a const json by a missing key or position is
  // undefined, so presence, type and size come first.
  if (!at || !at->is_array() || at->size() != 2 || !(*at)[0].is_number() || !(*at)[1].is_number())
    throw std::invalid_argument("\"at\" must be [X, Y] in pixels");
  const double x = (*at)[0].get<double>(), y = (*at)[1].get<double>();
  // Checked as doubles, before narrowing: 1e300 is finite here but does not fit a float.
  if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e6 || std::fabs(y) > 1e6)
    throw std::invalid_argument("\"at\" must lie between -1000000 and 1000000 pixels");
  return {static_cast<float>(x), static_cast<float>(y)};
}

// Both bounds are inclusive, and 3.0 is refused because it is stored as a float. The comparison is
// made in 64 bits, so 4294967296 is rejected rather than cut down to 0 by the conversion to int.
int ReadWhole(const json& value, const char* key, int lowest, int highest) {
  if (!value.contains(key) || !value[key].is_number_integer() || value[key].get<int64_t>() < lowest ||
      value[key].get<int64_t>() > highest)
    throw std::invalid_argument(std::string("\"") + key + "\" must be a whole number from " + std::to_string(lowest) +
                                " to " + std::to_string(highest));
  return value[key].get<int>();
}

}  // namespace

json InputEventJson(const engine::InputEvent& e) {
  switch (e.kind) {
    case Kind::TouchBegin: return {{"touch", "begin"}, {"finger", e.id}, {"at", At(e.position)}};
    case Kind::TouchMove: return {{"touch", "move"}, {"finger", e.id}, {"at", At(e.position)}};
    case Kind::TouchEnd: return {{"touch", "end"}, {"finger", e.id}, {"at", At(e.position)}};
    case Kind::TouchCancel: return {{"touch", "cancel"}, {"finger", e.id}, {"at", At(e.position)}};
    case Kind::PointerDown: return {{"pointer", "down"}, {"button", e.id}, {"at", At(e.position)}};
    case Kind::PointerMove: return {{"pointer", "move"}, {"button", e.id}, {"at", At(e.position)}};
    case Kind::PointerUp: return {{"pointer", "up"}, {"button", e.id}, {"at", At(e.position)}};
    case Kind::Scroll: return {{"scroll", e.amount}};
    case Kind::KeyDown:
    case Kind::KeyUp: {
      // An id outside the table is written as "back", which keeps the index in bounds.
      const bool known = e.id >= 0 && e.id < static_cast<int>(engine::Key::Count);
      return {{"key", known ? kKeyNames[e.id] : "back"}, {"press", e.kind == Kind::KeyDown ? "down" : "up"}};
    }
  }
  return {};
}

// The first of touch, pointer, scroll and key that is present decides the event; the others are
// ignored.
engine::InputEvent ReadInputEvent(const json& value) {
  if (!value.is_object()) throw std::invalid_argument("an input event is an object");
  engine::InputEvent e{Kind::TouchBegin, 0, {}, 0};
  if (value.contains("touch")) {
    const json& phase = value["touch"];
    if (phase == "begin") e.kind = Kind::TouchBegin;
    else if (phase == "move") e.kind = Kind::TouchMove;
    else if (phase == "end") e.kind = Kind::TouchEnd;
    else if (phase == "cancel") e.kind = Kind::TouchCancel;
    else throw std::invalid_argument("\"touch\" is begin, move, end or cancel");
    e.id = ReadWhole(value, "finger", 0, 15);
    e.position = ReadAt(value);
  } else if (value.contains("pointer")) {
    const json& phase = value["pointer"];
    if (phase == "down") e.kind = Kind::PointerDown;
    else if (phase == "move") e.kind = Kind::PointerMove;
    else if (phase == "up") e.kind = Kind::PointerUp;
    else throw std::invalid_argument("\"pointer\" is down, move or up");
    e.id = ReadWhole(value, "button", 0, engine::Input::kMouseButtons - 1);
    e.position = ReadAt(value);
  } else if (value.contains("scroll")) {
    if (!value["scroll"].is_number() || !std::isfinite(value["scroll"].get<double>()) ||
        std::fabs(value["scroll"].get<double>()) > 1e6)
      throw std::invalid_argument("\"scroll\" must be a number of notches");
    e.kind = Kind::Scroll;
    e.amount = value["scroll"].get<float>();
  } else if (value.contains("key")) {
    int key = -1;
    for (int k = 0; k < static_cast<int>(engine::Key::Count); ++k)
      if (value["key"] == kKeyNames[k]) key = k;
    if (key < 0) throw std::invalid_argument("\"key\" is back, space, enter, left, right, up, down, plus or minus");
    // A missing "press" becomes null, which equals neither word and so gets the same error as a
    // wrong one.
    const json press = value.value("press", json());
    if (press != "down" && press != "up") throw std::invalid_argument("a key's \"press\" is down or up");
    e.kind = press == "down" ? Kind::KeyDown : Kind::KeyUp;
    e.id = key;
  } else {
    throw std::invalid_argument("an input event has \"touch\", \"pointer\", \"scroll\" or \"key\"");
  }
  return e;
}

void SessionRecording::Input(const engine::InputEvent& event) { input_.push_back(InputEventJson(event)); }

// Writes into the list it is given and leaves frames_ alone, so Script can use it on a copy;
// callers that flush into steps_ must reset the count themselves.
void SessionRecording::FlushFrames(json& steps) const {
  if (frames_ > 0) steps.push_back({{"frames", frames_}});
}

void SessionRecording::Frame(int screenWidth, int screenHeight) {
  if (screenWidth != screenWidth_ || screenHeight != screenHeight_) {
    // The window was resized: the replay's screen follows from this frame on.
    if (screenWidth_ != 0) {
      FlushFrames(steps_);
      frames_ = 0;
      steps_.push_back({{"screen", json::array({screenWidth, screenHeight})}});
    } else {
      start_["screen"] = json::array({screenWidth, screenHeight});
    }
    screenWidth_ = screenWidth;
    screenHeight_ = screenHeight;
  }
  // The count is closed first so the events land between the right frames. After 10 quiet frames,
  // a touch gives "frames" 10, then "input", and this frame starts the next count at 1.
  if (!input_.empty()) {
    FlushFrames(steps_);
    frames_ = 0;
    steps_.push_back({{"input", std::move(input_)}});
    input_ = json::array();
  }
  ++frames_;
  ++framesTotal_;
}

void SessionRecording::Step(json step) {
  FlushFrames(steps_);
  frames_ = 0;
  // Events still queued came before this step, so they go in ahead of it even though no frame has
  // run since.
  if (!input_.empty()) {
    steps_.push_back({{"input", std::move(input_)}});
    input_ = json::array();
  }
  steps_.push_back(std::move(step));
}

json SessionRecording::Script() const {
  // Works on a copy, so recording can carry on afterwards with its open count intact.
  json steps = steps_;
  FlushFrames(steps);
  return {{"about", json::array({"A recorded session (firetown play --record): replay it with firetown sim --save "
                                 "PATH --fresh --script FILE --dump, which reaches the state the session ended in."})},
          {"start", start_},
          {"steps", std::move(steps)}};
}

bool SessionRecording::Write(const std::filesystem::path& file, std::string& error) const {
  // Written beside the target and renamed at the end, so a failed write leaves an earlier
  // recording of that name as it was.
  const std::filesystem::path temp = file.string() + ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    // One step a line: a long session stays a file a person can read and cut.
    const json script = Script();
    out << "{\"about\": " << script["about"].dump() << ",\n \"start\": " << script["start"].dump()
        << ",\n \"steps\": [";
    const json& steps = script["steps"];
    for (size_t i = 0; i < steps.size(); ++i) out << (i ? ",\n  " : "\n  ") << steps[i].dump();
    out << "\n ]}\n";
    // Closing flushes the buffer, so the one test below catches a failed open, a failed write and
    // a full disk alike.
    out.close();
    if (!out) {
      error = "cannot write " + temp.string();
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    error = "cannot write " + file.string() + ": " + ec.message();
    return false;
  }
  return true;
}

json RecordedStart(const SessionOptions& options, const std::string& saveCode) {
  json start = {{"seed", options.seed},
                {"clock", options.clockStart},
                {"screen", json::array({options.screenWidth, options.screenHeight})},
                {"safeArea", json::array({options.safeArea[0], options.safeArea[1], options.safeArea[2], options.safeArea[3]})}};
  // A new game has no "save" key at all, rather than an empty one.
  if (!saveCode.empty()) start["save"] = saveCode;
  return start;
}

}  // namespace app
