// firetown screenshot: a script played in the real window; the last frame becomes a PNG.
#include <chrono>
#include <cstdio>
#include <iostream>

#include "app/cli.h"
#include "app/launch.h"
#include "app/paths.h"
#include "app/dump.h"
#include "app/platform/front.h"
#include "app/recording.h"
#include "app/render/font.h"
#include "app/render/png.h"
#include "app/script.h"
#include "app/session.h"
#include "app/start_failure.h"
#include "engine/camera.h"
#include "engine/object.h"
#include "engine/ui.h"

namespace app {
namespace {

const char* kScreenshotHelp =
    "usage: firetown screenshot --script FILE --out PNG [OPTIONS]\n"
    "       firetown screenshot --contact-sheet PNG [--size WxH] [--content DIR] [--clean]\n"
    "\n"
    "Runs a script (docs/scripts.md) in a real window, drawing every frame, and writes the\n"
    "last frame as a PNG. Clicks, taps and drags go through the window's mouse handling.\n"
    "Extra step: {\"screenshot\": \"FILE.png\"} writes the current frame on the way.\n"
    "Works under Xvfb (xvfb-run -a firetown screenshot ...).\n"
    "\n"
    "  --script FILE      the script to run (required)\n"
    "  --out PNG          where to write the last frame (required); when the game cannot\n"
    "                     start, the screen that says why (and the exit status is 1)\n"
    "  --size WxH         the game's screen in pixels (default 720x1280)\n"
    "  --safe-area L,T,R,B  safe-area insets in pixels (default 0,0,0,0)\n"
    "  --content DIR      content folder (default: the project's content)\n"
    "  --save PATH        save file (default: $XDG_DATA_HOME/firetown/save.db)\n"
    "  --fresh            delete the save first (needs --save)\n"
    "  --seed N           seed of the game's random numbers (default 1)\n"
    "  --clock SECONDS    local wall-clock time at start (default: the real clock)\n"
    "  --mute             no sound device\n"
    "  --record FILE      also write the session as a script firetown sim replays\n"
    "                     (seed, clock, screen, save and every input event with its frame)\n"
    "  --dump             print the final state as JSON (as firetown sim --dump does)\n"
    "\n"
    "Prints the frames drawn, the draw calls per frame and the mean time to draw a frame.\n"
    "\n"
    "--contact-sheet PNG draws every building kind, vehicle and figure side by side, named\n"
    "(see `firetown screenshot --contact-sheet x --help`).\n";

// The game could not start (or start again): the picture is of the screen that tells the
// player why.
bool WriteStartFailure(platform::Front& window, const std::vector<std::string>& errors, const std::string& out) {
  StartFailureScreen screen(errors);
  // Two frames: the layout settles in the first.
  window.DrawStartFailure(screen, 0, false);
  // The second draw moves the screen on by one frame of a sixtieth of a second; this is the
  // picture ReadPixels takes.
  window.DrawStartFailure(screen, 1.0f / 60, false);
  // `screen` is destroyed on return, so the window must not keep pointing at its input.
  window.window().SetInput(nullptr);  // the screen's world goes with it
  if (render::WritePng(out, window.renderer().ReadPixels())) return true;
  std::fprintf(stderr, "firetown screenshot: cannot write %s\n", out.c_str());
  return false;
}

}  // namespace

// The options are checked first, then the script is read and the save prepared, and only then are
// the session and window made. A script that fails still gets its last picture and its recording
// written; the failure is kept in `status` until the end.
int RunScreenshot(Args args) {
  // This comes before --help is looked at, so that the contact sheet can answer `--contact-sheet x
  // --help` with its own text.
  if (auto sheet = args.Value("--contact-sheet")) return RunContactSheet(*sheet, args);
  SetTextFitter(&render::FitWithDefaultFont);
  if (args.Flag("--help") || args.Flag("-h")) {
    std::fputs(kScreenshotHelp, stdout);
    return 0;
  }
  ScriptedLaunch launch = ReadScriptedLaunch(args);
  SessionOptions& options = launch.options;
  options.holder = "firetown screenshot";
  if (auto size = args.Value("--size")) std::tie(options.screenWidth, options.screenHeight) = ParseSize(*size, "--size");
  auto scriptFile = args.Value("--script");
  auto out = args.Value("--out");
  platform::FrontOptions front;
  front.audio = !args.Flag("--mute");
  auto record = args.Value("--record");
  bool dump = args.Flag("--dump");
  // Whatever is left once all options have been taken is a mistake. A new option must therefore be
  // read above this line.
  if (!args.Rest().empty()) throw UsageError("unexpected argument " + args.Rest().front());
  if (!scriptFile) throw UsageError("--script FILE is required");
  if (!out) throw UsageError("--out PNG is required");

  auto read = ReadScriptFile(*scriptFile, "screenshot");
  if (!read) return 1;
  nlohmann::json script = std::move(*read);
  std::string error;
  // This receives `launch` to fill in, so it runs before `fresh`, the save path and the clock are
  // used below.
  if (!ApplyRecordedStart(script, launch, error)) {
    std::fprintf(stderr, "firetown screenshot: %s\n", error.c_str());
    return 1;
  }
  // The old save goes before the recorded one is written; the other way round, --fresh would
  // delete the save the script brought along.
  if (launch.fresh) RemoveSave(options.save);
  if (!WriteRecordedSave(script, options.save, error)) {
    std::fprintf(stderr, "firetown screenshot: %s\n", error.c_str());
    return 1;
  }
  // A recording needs a clock it can write down: the real one, read once, then moved by frames.
  if (record && !options.manualClock) {
    options.manualClock = true;
    options.clockStart = engine::SystemClock().NowLocal();
  }
  std::unique_ptr<SessionRecording> recording;
  if (record) {
    std::string warning;
    // The code is taken before the session opens the save, so the recording starts from the same
    // state as this run and not from what play makes of it. A warning is printed but does not stop
    // the run.
    const std::string code = SaveCodeOf(options.save, warning);
    if (!warning.empty()) std::fprintf(stderr, "firetown screenshot: %s\n", warning.c_str());
    recording = std::make_unique<SessionRecording>(RecordedStart(options, code));
  }

  // The window gets the session's own size and cannot be resized, so the script's pixel positions
  // and the picture agree.
  front.window.width = options.screenWidth;
  front.window.height = options.screenHeight;
  front.window.resizable = false;
  front.fixedWidth = options.screenWidth;
  front.fixedHeight = options.screenHeight;
  // The order of these objects matters when they are destroyed: the window goes first, then the
  // session it refers to, and last the recording the session was given.
  Session session(options);
  platform::Front window(session, front);
  // The window opens before the game boots, so that a boot that fails can still be drawn and
  // written to the PNG.
  if (!window.Open(options.content)) {
    std::fprintf(stderr, "firetown screenshot: %s\n", window.error().c_str());
    return 1;
  }
  if (!session.Boot()) {
    for (const auto& e : session.errors()) std::fprintf(stderr, "%s\n", e.c_str());
    // The result is not needed: the status is 1 either way, and the function has already printed
    // its own message.
    WriteStartFailure(window, session.errors(), *out);
    return 1;
  }
  window.Attach();
  if (recording) session.SetRecording(recording.get());

  int64_t frames = 0;
  int64_t drawCalls = 0;
  // The minimum starts at 2^30, far above a real count, so the first frame replaces it. The report
  // prints 0 when no frame ran.
  int minCalls = 1 << 30, maxCalls = 0;
  double renderSeconds = 0;  // drawing and showing the frames, the script's own work left out
  ScriptRunner runner(session, std::cout);
  // ScriptRunner::Frames calls this ahead of the session's own frame, so window events and
  // gestures reach the game in the frame that follows.
  runner.beforeFrame = [&] {
    window.window().Poll(false);
    window.PrepareFrame();
    window.window().StepGestures();
  };
  runner.afterFrame = [&] {
    // The session may have ended during the frame just run. Then there is no world to draw, and
    // the frame is left out of the figures.
    if (!session.running()) return;
    window.ApplyScreenSettings();
    auto start = std::chrono::steady_clock::now();
    window.DrawFrame();
    renderSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    int calls = window.renderer().stats().drawCalls;
    ++frames;
    drawCalls += calls;
    minCalls = std::min(minCalls, calls);
    maxCalls = std::max(maxCalls, calls);
  };
  // The injector belongs to the session's world, and a restart or a restore may have replaced that
  // world since the last event. The window is therefore pointed at the current one before each
  // press, move and release.
  auto attach = [&] {
    if (session.running()) window.window().SetInput(&session.world().injector());
  };
  // ScriptRunner tests only `pointer.press` to choose between the window's mouse and direct
  // touches, so the three hooks must be set together. The comma makes attach() run first.
  runner.pointer.press = [&](engine::Vec2 at) { attach(), window.MousePress(at); };
  runner.pointer.move = [&](engine::Vec2 at) { attach(), window.MouseMove(at); };
  runner.pointer.release = [&](engine::Vec2 at) { attach(), window.MouseRelease(at); };
  // Returning false hands the step back to the runner, which then tries its own kinds; true means
  // it is done.
  runner.extraStep = [&](int number, const std::string& kind, const nlohmann::json& value) {
    if (kind == "restart") return false;
    if (kind != "screenshot") return false;
    if (!value.is_string()) throw ScriptError(number, "\"screenshot\" must be a PNG path");
    if (!session.running()) throw ScriptError(number, "nothing to take: the application has quit");
    // Drawn anew, so the picture also shows what steps without a frame have changed. This draw is
    // not counted in the figures.
    window.DrawFrame(false);
    if (!render::WritePng(value.get<std::string>(), window.renderer().ReadPixels()))
      throw ScriptError(number, "cannot write " + value.get<std::string>());
    return true;
  };
  int status = 0;
  try {
    runner.Run(script);
  } catch (const ScriptError& e) {
    std::fprintf(stderr, "firetown screenshot: %s\n", e.what());
    status = 1;
  }
  if (session.running()) {
    // The picture is of the state the script left, drawn once more in case no frame ran.
    window.PrepareFrame();
    window.DrawFrame(false);
    if (!render::WritePng(*out, window.renderer().ReadPixels())) {
      std::fprintf(stderr, "firetown screenshot: cannot write %s\n", out->c_str());
      status = 1;
    }
  } else if (session.failedToStart()) {
    // A restart, or a launch the game made after a restore or import, has failed. The screen with
    // the reasons takes the place of the last frame.
    WriteStartFailure(window, session.errors(), *out);
    status = 1;
  } else if (status == 0) {
    // Said only when no script error has been reported, since that error already explains the
    // missing picture.
    std::fprintf(stderr, "firetown screenshot: the application quit before the last frame\n");
    status = 1;
  }
  if (dump && session.running()) std::cout << DumpState(session).dump(2) << "\n";
  if (recording) {
    // The recording is taken off the session before it is written, so the Quit below cannot add to
    // it.
    session.SetRecording(nullptr);
    if (!recording->Write(*record, error)) {
      std::fprintf(stderr, "firetown screenshot: %s\n", error.c_str());
      status = 1;
    }
  }
  const auto& s = window.renderer().stats();
  // With 120 frames, 5400 calls and 0.48 seconds of drawing this reports 45.00 calls and 4.00 ms
  // per frame. It goes to stderr, which leaves stdout to the JSON of the dumps.
  std::fprintf(stderr,
               "frames %lld, draw calls per frame %.2f (min %d, max %d), last frame %d triangles, %d UI elements, "
               "render %.2f ms per frame\n",
               static_cast<long long>(frames), frames ? static_cast<double>(drawCalls) / frames : 0.0,
               frames ? minCalls : 0, maxCalls, s.triangles, s.uiElements, frames ? renderSeconds * 1000 / frames : 0.0);
  session.Quit();
  // Asked after Quit, so a failure to save while quitting also turns the status to 1.
  if (!session.saveFailure().empty()) {
    std::fprintf(stderr, "firetown screenshot: progress could not be saved: %s\n", session.saveFailure().c_str());
    status = 1;
  }
  return status;
}

}  // namespace app
