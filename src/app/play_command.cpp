// firetown play: the game in a window on the default content and the player's save.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>

#include "app/cli.h"
#include "app/content_watch.h"
#include "app/launch.h"
#include "app/paths.h"
#include "app/platform/clipboard.h"
#include "app/platform/front.h"
#include "app/recording.h"
#include "app/save_care.h"
#include "app/session.h"
#include "app/start_failure.h"
#include "engine/log.h"

namespace app {
namespace {

const char* kPlayHelp =
    "usage: firetown play [OPTIONS]\n"
    "\n"
    "Opens the game in a window on your save. Closing the window saves. When the game cannot\n"
    "start (a save it cannot read or write now, content that does not load), the window and\n"
    "the terminal say why, and closing the window exits with status 1.\n"
    "Mouse: the left button is your finger; the wheel or a right-button drag pinches\n"
    "(zoom). Escape is the back key, F11 toggles full screen.\n"
    "\n"
    "  --content DIR   content folder (default: the project's content)\n"
    "  --save PATH     save file (default: $XDG_DATA_HOME/firetown/save.db)\n"
    "  --size WxH      window size in pixels (default 450x800, a phone's shape)\n"
    "  --fullscreen    start in full screen\n"
    "  --safe-area L,T,R,B  pretend the screen has these safe-area insets in pixels\n"
    "  --mute          no sound device\n"
    "  --stats         print frame time and draw calls every 5 seconds\n"
    "  --watch         follow the content folder: an edited file is checked and the game\n"
    "                  built again from it on the same save, the camera kept; a broken edit\n"
    "                  shows its problems over the game and in the log and the content\n"
    "                  running stays; a changed table (tables/) is first run through\n"
    "                  tools/gen_content.py\n"
    "  --record FILE   write the session as a script when the window closes: firetown sim\n"
    "                  --save PATH --fresh --script FILE replays it to the same state (the\n"
    "                  game then runs in steps of 1/60 s on a clock read once at the start)\n"
    "  --verbose       print the game's debug log (routes, rewards); by default only\n"
    "                  warnings and errors\n";

std::atomic<bool> gQuit{false};
void OnSignal(int) { gQuit = true; }

// The game could not start, or start again: the terminal says why, and so does the window
// until the player presses its button or closes it. Always exit status 1.
int ReportStartFailure(platform::Front& window, const std::vector<std::string>& errors, const char* what) {
  std::fprintf(stderr, "firetown play: %s:\n", what);
  for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  StartFailureScreen screen(errors);
  using clock = std::chrono::steady_clock;
  auto last = clock::now();
  while (!gQuit && !screen.done()) {
    // Nothing moves on this screen: wait for the player rather than spin.
    if (window.window().Poll(true).closeRequested) break;
    const auto now = clock::now();
    window.DrawStartFailure(screen, std::clamp(std::chrono::duration<float>(now - last).count(), 0.0f, 0.25f));
    last = now;
  }
  window.window().SetInput(nullptr);  // the screen's world goes with it
  return 1;
}

}  // namespace

int RunPlay(Args args) {
  if (args.Flag("--help") || args.Flag("-h")) {
    std::fputs(kPlayHelp, stdout);
    return 0;
  }
  SessionOptions options;
  options.content = args.Value("--content").value_or(DefaultContentDir().string());
  auto save = args.Value("--save");
  options.save = save ? std::filesystem::path(*save) : DefaultSave();
  platform::FrontOptions front;
  if (auto size = args.Value("--size")) std::tie(front.window.width, front.window.height) = ParseSize(*size, "--size");
  bool fullscreen = args.Flag("--fullscreen");
  if (auto safe = args.Value("--safe-area")) ParseSafeArea(*safe, options.safeArea);
  front.audio = !args.Flag("--mute");
  bool stats = args.Flag("--stats");
  auto record = args.Value("--record");
  bool watch = args.Flag("--watch");
  if (watch && record) throw UsageError("--watch and --record do not go together: a replay cannot follow the edits");
  // The debug log (every node of every truck route, ...) would flood a player's terminal.
  if (!args.Flag("--verbose")) engine::Log::SetMinLevel(engine::LogLevel::Warning);
  if (!args.Rest().empty()) throw UsageError("unexpected argument " + args.Rest().front());
  options.screenWidth = front.window.width;
  options.screenHeight = front.window.height;

  options.holder = "firetown play";
  std::unique_ptr<SessionRecording> recording;
  if (record) {
    options.manualClock = true;
    options.clockStart = engine::SystemClock().NowLocal();
    std::string warning;
    const std::string code = SaveCodeOf(options.save, warning);
    if (!warning.empty()) std::fprintf(stderr, "firetown play: %s\n", warning.c_str());
    recording = std::make_unique<SessionRecording>(RecordedStart(options, code));
  }
  Session session(options);
  platform::Front window(session, front);
  if (!window.Open(options.content)) {
    std::fprintf(stderr, "firetown play: %s\n", window.error().c_str());
    std::fprintf(stderr, "(a display is needed; 'firetown sim' runs the game without one)\n");
    return 1;
  }
  if (fullscreen) window.window().ToggleFullscreen();
  // Save codes go through the desktop's clipboard.
  platform::WindowClipboard clipboard(window.window().handle());
  session.saves().SetClipboard(&clipboard);
  // The first frame must see the real screen size, as a phone's does.
  window.PrepareFrame();
  if (!session.Boot()) return ReportStartFailure(window, session.errors(), "the game could not start");
  window.Attach();
  if (recording) session.SetRecording(recording.get());
  std::unique_ptr<ContentWatch> watcher;
  if (watch) {
    ContentWatchOptions watchOptions;
    watchOptions.generator = DefaultGenerator();
    std::error_code ec;
    watchOptions.firetown = std::filesystem::read_symlink("/proc/self/exe", ec);
    watcher = std::make_unique<ContentWatch>(session, options.content, watchOptions);
    std::fprintf(stderr, "firetown play: watching %s for changes\n", options.content.string().c_str());
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  using clock = std::chrono::steady_clock;
  auto last = clock::now();
  auto lastReport = last;
  int framesSinceReport = 0;
  double drawCallsSum = 0;
  bool focused = true, iconified = false, paused = false;
  constexpr float kRecordStep = 1.0f / 60.0f;
  float stepTime = 0;
  while (!gQuit && session.running()) {
    platform::WindowEvents ev = window.window().Poll(paused);
    if (ev.closeRequested) break;
    if (ev.focusChanged) focused = ev.focused;
    if (ev.iconifyChanged) iconified = ev.iconified;
    // Losing focus or being minimised is a phone app going to the background: the game is
    // told, its time stops, and it is told again when it comes back.
    bool shouldPause = !focused || iconified;
    if (shouldPause != paused) {
      paused = shouldPause;
      session.Pause(paused);
      last = clock::now();
    }
    if (paused) {
      // Keep showing the last picture (the window may need repainting while it waits).
      if (!iconified) window.Repaint();
      continue;
    }

    auto now = clock::now();
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    // A stall (a dragged window, a debugger) must not fast-forward the game.
    dt = std::clamp(dt, 0.0f, 0.1f);
    if (watcher && watcher->Tick(dt) && session.running()) window.Attach();
    window.PrepareFrame();
    window.window().StepGestures();
    const int launches = session.launches();
    if (recording) {
      // Recorded, the game runs in whole steps of 1/60 s (as a replay does), as many as the
      // time passed asks for; a stall drops the time beyond 6 steps rather than racing.
      stepTime += dt;
      for (int n = 0; stepTime >= kRecordStep && n < 6 && session.running(); ++n) {
        session.Frame(kRecordStep);
        stepTime -= kRecordStep;
      }
      stepTime = std::min(stepTime, kRecordStep);
    } else {
      session.Frame(dt);
    }
    if (!session.running() || session.world().quitRequested()) break;
    // A restore or an import started the game again on the new save: wire the new world.
    if (session.launches() != launches) window.Attach();
    window.ApplyScreenSettings();
    window.DrawFrame();
    ++framesSinceReport;
    drawCallsSum += window.renderer().stats().drawCalls;
    if (stats && now - lastReport > std::chrono::seconds(5)) {
      double secs = std::chrono::duration<double>(now - lastReport).count();
      const auto& s = window.renderer().stats();
      std::printf("%.1f fps, %.1f draw calls per frame, %d triangles, %d UI elements, %dx%d\n", framesSinceReport / secs,
                  drawCallsSum / framesSinceReport, s.triangles, s.uiElements, window.targetWidth(), window.targetHeight());
      std::fflush(stdout);
      framesSinceReport = 0;
      drawCallsSum = 0;
      lastReport = now;
    }
  }
  int status = 0;
  if (recording) {
    session.SetRecording(nullptr);
    std::string error;
    if (recording->Write(*record, error)) {
      std::fprintf(stderr, "firetown play: recorded %lld frames to %s\n", static_cast<long long>(recording->frames()),
                   record->c_str());
    } else {
      std::fprintf(stderr, "firetown play: %s\n", error.c_str());
      status = 1;
    }
  }
  session.Quit();
  // A restore, an import or a new game whose launch failed: say why rather than vanish.
  if (session.failedToStart()) return ReportStartFailure(window, session.errors(), "the game could not start again");
  return status;
}

}  // namespace app
