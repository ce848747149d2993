// The game in a browser page: the canvas is the phone's screen. The page's main loop is the
// browser's animation frame; the save is opened only after the browser's storage is loaded.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "app/audio/openal_backend.h"
#include "app/dump.h"
#include "app/platform/web/web_clipboard.h"
#include "app/platform/web/web_input.h"
#include "app/platform/web/web_storage.h"
#include "app/render/renderer.h"
#include "app/save_care.h"
#include "app/session.h"
#include "app/start_failure.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/store/file_store.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace app::platform::web {
namespace {

constexpr const char* kCanvas = "#canvas";
constexpr const char* kContent = "/content";
// The canvas is drawn at the device's own density up to this many pixels per CSS pixel,
// unless the page says otherwise (`?maxdpr=N` or Module.maxPixelRatio, see shell.html): a
// mid phone draws this game's frame at 3x within its 60 fps, an old one may want 2.
constexpr double kDefaultMaxPixelRatio = 3.0;

// The time a frame may give to making sound clips after it is drawn, until all are made.
constexpr double kSoundSliceMs = 6;

enum class Stage { WaitingForStorage, Running, Failed };

// A phone's vibration motor through the page: only once the player has touched the page (a
// browser refuses it before and says so in the console), and nothing where there is none.
EM_JS(void, firetown_js_vibrate, (int milliseconds), {
  if (!navigator.vibrate) return;
  if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
  try { navigator.vibrate(milliseconds); } catch (e) {}
});

struct WebHaptics : engine::HapticsBackend {
  void Vibrate(int milliseconds) override { firetown_js_vibrate(milliseconds); }
};

struct WebApp {
  Stage stage = Stage::WaitingForStorage;
  std::unique_ptr<Session> session;
  std::unique_ptr<StartFailureScreen> failure;  // the game could not start: why, on the canvas
  std::unique_ptr<render::Renderer> renderer;
  std::unique_ptr<audio::OpenAlBackend> sound;
  WebInput input;
  WebClipboard clipboard;
  WebHaptics haptics;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl = 0;
  double lastMs = 0;
  double cssW = 1, cssH = 1;
  int bufferW = 0, bufferH = 0, targetW = 1, targetH = 1;
  float resolutionScale = 1;
  bool paused = false;
  int framesDrawn = 0;
  bool unloaded = false;  // quit by the page's unload; a page restored from the back-forward cache boots again
  std::string dump;  // kept alive for the page's probes
};

WebApp* gApp = nullptr;

// A new world (the start, a restart, an import): it learns the clips' lengths and vibrates
// through the page.
void AttachWorld() {
  WebApp& app = *gApp;
  if (!app.session || !app.session->running()) return;
  if (app.sound) app.sound->ReportLengths(app.session->world().audio());
  app.session->world().haptics().SetBackend(&app.haptics);
}

EM_JS(void, firetown_js_status, (const char* text), {
  if (Module.setStatus) Module.setStatus(UTF8ToString(text));
});

// The start's steps on the page's timeline (performance marks), for the browser test's report.
EM_JS(void, firetown_js_mark, (const char* name), {
  if (typeof performance !== 'undefined' && performance.mark) performance.mark('firetown-' + UTF8ToString(name));
});

// The page's loader steps aside once the game draws and takes touches (web/shell.html).
EM_JS(void, firetown_js_first_frame, (), {
  if (Module.firstFrame) Module.firstFrame();
});

EM_JS(double, firetown_js_max_pixel_ratio, (), {
  var v = Number(Module.maxPixelRatio);
  return isFinite(v) && v > 0 ? v : 0;
});

// The screen's safe-area insets in CSS pixels (left, top, right, bottom), from the page.
EM_JS(double, firetown_js_safe_inset, (int side), {
  if (!Module.safeAreaInsets) return 0;
  var v = Number(Module.safeAreaInsets()[side]);
  return isFinite(v) && v > 0 ? v : 0;
});

EM_JS(void, firetown_js_resume_audio, (), {
  // The browser starts sound only from a user gesture: resume OpenAL's context now.
  if (typeof AL === 'undefined' || !AL.currentCtx || !AL.currentCtx.audioCtx) return;
  Module.firetownAudio = AL.currentCtx.audioCtx;  // for the page's tests
  if (Module.firetownAudio.state !== 'running') Module.firetownAudio.resume();
});

// The page's console gets warnings and errors only, each at its own level; the game's info
// lines (routes, rewards, the time away) come with `?verbose` in the address, as `--verbose`
// does natively.
EM_JS(int, firetown_js_verbose, (), {
  return (/[?&]verbose(=|&|$)/.test(location.search) || Module.verbose) ? 1 : 0;
});

EM_JS(void, firetown_js_log, (int level, const char* text), {
  var line = UTF8ToString(text);
  if (level == 0) console.log('[info] ' + line);
  else if (level == 1) console.warn('[warning] ' + line);
  else console.error('[error] ' + line);
});

void InstallConsoleLog() {
  engine::Log::SetSink([](engine::LogLevel level, std::string_view message) {
    firetown_js_log(static_cast<int>(level), std::string(message).c_str());
  });
  engine::Log::SetMinLevel(firetown_js_verbose() ? engine::LogLevel::Info : engine::LogLevel::Warning);
}

void Fail(const std::string& why) {
  gApp->stage = Stage::Failed;
  std::fprintf(stderr, "firetown: %s\n", why.c_str());
  firetown_js_status(why.c_str());
}

// The page learns that the game could not start and why: its loader steps aside for the
// canvas' panel, and the canvas' label carries the reason (web/shell.html).
EM_JS(void, firetown_js_start_failed, (const char* text), {
  var reason = UTF8ToString(text);
  if (Module.startFailed) Module.startFailed(reason);
  else if (Module.setStatus) Module.setStatus(reason);
});

void SizeCanvas();

// A page cannot close itself: trying again is loading it again, storage and all.
EM_JS(void, firetown_js_reload, (), { location.reload(); });

// The game could not start, or start again (a save that cannot be read or written now,
// content that does not load): the console has each reason as an error, and the canvas
// shows them on the game's own panel until the player asks to try again.
void ShowStartFailure(const std::vector<std::string>& errors, const std::string& what, bool logged = false) {
  WebApp& app = *gApp;
  app.stage = Stage::Failed;
  if (!logged) {
    std::string all;
    for (const auto& e : errors) all += "\n" + e;
    std::fprintf(stderr, "firetown: %s:%s\n", what.c_str(), all.c_str());
  }
  app.failure = std::make_unique<StartFailureScreen>(errors, StartFailureOptions{"TRY AGAIN", "the browser's console"});
  firetown_js_start_failed(app.failure->reason().c_str());
  app.lastMs = emscripten_get_now();
}

// One frame of the failure's panel, sized to the canvas with the screen's insets.
void DrawStartFailure() {
  WebApp& app = *gApp;
  StartFailureScreen& screen = *app.failure;
  const double now = emscripten_get_now();
  const float dt = std::clamp(static_cast<float>((now - app.lastMs) / 1000.0), 0.0f, 0.1f);
  app.lastMs = now;
  SizeCanvas();
  const float toBuffer = app.cssW > 0 ? static_cast<float>(app.bufferW / app.cssW) : 1;
  float insets[4];
  for (int side = 0; side < 4; ++side) insets[side] = static_cast<float>(firetown_js_safe_inset(side)) * toBuffer;
  screen.SetScreen(app.bufferW, app.bufferH, insets);
  app.input.SetMapping(app.cssW, app.cssH, app.bufferW, app.bufferH);
  app.input.SetInjector(&screen.world().injector());
  screen.Frame(dt);
  app.renderer->Render(screen.world(), app.bufferW, app.bufferH);
  app.renderer->Present(app.bufferW, app.bufferH);
  if (screen.done()) {
    app.input.SetInjector(nullptr);
    firetown_js_reload();
  }
}

// The canvas follows its CSS box; its buffer has the same shape at the device's density.
void SizeCanvas() {
  WebApp& app = *gApp;
  emscripten_get_element_css_size(kCanvas, &app.cssW, &app.cssH);
  double cap = firetown_js_max_pixel_ratio();
  if (cap <= 0) cap = kDefaultMaxPixelRatio;
  double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, std::max(1.0, cap));
  int w = std::max(1, static_cast<int>(std::lround(app.cssW * ratio)));
  int h = std::max(1, static_cast<int>(std::lround(app.cssH * ratio)));
  if (w != app.bufferW || h != app.bufferH) {
    emscripten_set_canvas_element_size(kCanvas, w, h);
    app.bufferW = w;
    app.bufferH = h;
  }
  if (!app.session || !app.session->running()) return;
  engine::Screen& screen = app.session->world().screen();
  // The game asks for a render resolution once, from the screen it saw; keep that factor.
  if (screen.resolution.requested) {
    if (screen.width > 0) app.resolutionScale = std::clamp(static_cast<float>(screen.resolution.width) / screen.width, 0.25f, 1.0f);
    screen.resolution.requested = false;
  }
  app.targetW = std::max(1, static_cast<int>(std::lround(w * app.resolutionScale)));
  app.targetH = std::max(1, static_cast<int>(std::lround(h * app.resolutionScale)));
  screen.width = app.targetW;
  screen.height = app.targetH;
  // The notch and the home bar, in the game's pixels.
  float toGame = app.cssW > 0 ? static_cast<float>(app.targetW / app.cssW) : 1;
  screen.safeLeft = static_cast<float>(firetown_js_safe_inset(0)) * toGame;
  screen.safeTop = static_cast<float>(firetown_js_safe_inset(1)) * toGame;
  screen.safeRight = static_cast<float>(firetown_js_safe_inset(2)) * toGame;
  screen.safeBottom = static_cast<float>(firetown_js_safe_inset(3)) * toGame;
  app.input.SetMapping(app.cssW, app.cssH, app.targetW, app.targetH);
  app.input.SetInjector(&app.session->world().injector());
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  WebApp& app = *gApp;
  // A hidden tab is a phone app sent to the background: the game is told (and saves), its
  // time stops, and it is told again when the tab comes back.
  bool hidden = e->hidden != 0;
  if (app.stage != Stage::Running || hidden == app.paused || !app.session->running()) return EM_FALSE;
  app.paused = hidden;
  app.session->Pause(hidden);
  app.lastMs = emscripten_get_now();
  return EM_FALSE;
}

const char* OnBeforeUnload(int, const void*, void*) {
  // Closing the tab quits the app: what is still pending is flushed and synced.
  if (gApp->stage == Stage::Running && gApp->session->running()) {
    gApp->session->Quit();
    gApp->unloaded = true;
  }
  return nullptr;
}

EM_JS(void, firetown_js_watch_page_show, (), {
  window.addEventListener('pageshow', function(e) { if (e.persisted) Module._firetown_page_shown(); });
});

bool Start() {
  WebApp& app = *gApp;
  SessionOptions options;
  options.content = kContent;
  options.save = std::filesystem::path(kPersistDir) / "save.dat";
  options.openStore = [](const std::filesystem::path& path) -> std::unique_ptr<engine::SavedStore> {
    return engine::FileStore::Open(path, [] { SyncStorage(); });
  };
  SizeCanvas();
  options.screenWidth = app.bufferW;
  options.screenHeight = app.bufferH;
  app.session = std::make_unique<Session>(options);
  app.session->SetAudioOutput(app.sound.get());
  app.session->saves().SetClipboard(&app.clipboard);
  if (!app.session->Boot()) {
    ShowStartFailure(app.session->errors(), "the game could not start");
    return false;
  }
  AttachWorld();
  app.resolutionScale = 1;
  SizeCanvas();
  firetown_js_status("");
  firetown_js_mark("boot");
  return true;
}

void OpenSound() {
  WebApp& app = *gApp;
  app.sound = std::make_unique<audio::OpenAlBackend>();
  if (!app.sound->Open(kContent)) {
    engine::Log::Warning("sound is off: " + app.sound->error());
    app.sound.reset();
    return;
  }
  firetown_js_mark("sound");
  if (app.session && app.session->running()) {
    app.session->SetAudioOutput(app.sound.get());
    app.sound->ReportLengths(app.session->world().audio());
    // The tune and the town's loops started at boot, before there was a device to hear them.
    engine::ResendPlaying(app.session->world(), *app.sound);
  }
}

// Starts the game once the browser's storage is in; false while it is still loading.
bool StartWhenStored() {
  WebApp& app = *gApp;
  int state = StorageState();
  if (state == 0) return false;
  if (state < 0) engine::Log::Warning("the browser's storage is unavailable: this game will not be kept");
  firetown_js_mark("storage");
  app.stage = Stage::Running;
  if (Start()) app.lastMs = emscripten_get_now();
  return true;
}

void Tick() {
  WebApp& app = *gApp;
  if (app.stage == Stage::WaitingForStorage && !StartWhenStored()) return;
  if (app.stage == Stage::Failed) {
    if (app.failure) DrawStartFailure();
    return;
  }
  Session& session = *app.session;
  if (!session.running()) return;  // quit by the unload: wait for the page to be shown again
  double now = emscripten_get_now();
  // A stall (a background tab, a debugger) must not fast-forward the game.
  float dt = std::clamp(static_cast<float>((now - app.lastMs) / 1000.0), 0.0f, 0.1f);
  app.lastMs = now;
  if (app.paused) return;
  SizeCanvas();
  app.input.StepGestures();
  session.saves().SetStorageNote(StorageNote());
  const int launches = session.launches();
  session.Frame(dt);
  if (session.failedToStart()) {
    // A restore, an import or a new game whose launch failed: there is no game to go on with.
    ShowStartFailure(session.errors(), "the game could not start again", true);  // the session logged them
    return;
  }
  if (session.running() && session.launches() != launches) {
    // A restore or an import started the game again on the new save.
    AttachWorld();
    app.resolutionScale = 1;
    SizeCanvas();
  }
  if (!session.running() || session.world().quitRequested()) {
    // The game's own quit (the reset button): a page cannot close itself, so start again.
    session.Quit();
    if (!session.Boot()) {
      ShowStartFailure(session.errors(), "the game could not restart");
      return;
    }
    AttachWorld();
    app.resolutionScale = 1;
    SizeCanvas();
  }
  app.renderer->Render(session.world(), app.targetW, app.targetH, app.bufferW, app.bufferH);
  app.renderer->Present(app.bufferW, app.bufferH);
  if (app.framesDrawn < 3 && ++app.framesDrawn == 1) firetown_js_first_frame();
  // A page plays sound only after the player's first touch, so the device is opened once the
  // first frame is on the screen, off the way to it.
  if (app.framesDrawn == 2 && !app.sound) OpenSound();
  // The clips are made here, a slice after each frame (the page has no threads); a play that
  // came before its clip starts once the clip is made.
  if (app.sound) app.sound->Pump(session.world().audio(), kSoundSliceMs);
}

}  // namespace
}  // namespace app::platform::web

using namespace app::platform::web;

// The page came back from the back-forward cache after its unload quit the game.
extern "C" EMSCRIPTEN_KEEPALIVE void firetown_page_shown() {
  if (!gApp || gApp->stage != Stage::Running || !gApp->unloaded) return;
  gApp->unloaded = false;
  if (!gApp->session->Boot()) {
    ShowStartFailure(gApp->session->errors(), "the game could not start again");
    return;
  }
  AttachWorld();
  gApp->resolutionScale = 1;
  gApp->lastMs = emscripten_get_now();
  SizeCanvas();
}

// Probes for the page's tests: the game's state and where a button is, as JSON.
extern "C" EMSCRIPTEN_KEEPALIVE const char* firetown_state() {
  if (!gApp || gApp->stage != Stage::Running || !gApp->session || !gApp->session->running()) return "null";
  gApp->dump = app::DumpState(*gApp->session).dump();
  return gApp->dump.c_str();
}

// The rectangle of the UI object at `path` in CSS pixels from the canvas' top-left corner.
// While the game could not start, the paths are those of its failure panel
// (StartFailureScreen::kButtonPath).
extern "C" EMSCRIPTEN_KEEPALIVE const char* firetown_rect(const char* path) {
  if (!gApp) return "null";
  engine::World* world = nullptr;
  int screenW = gApp->targetW, screenH = gApp->targetH;
  if (gApp->failure) {
    world = &gApp->failure->world();
    screenW = gApp->bufferW;
    screenH = gApp->bufferH;
  } else if (gApp->stage == Stage::Running && gApp->session && gApp->session->running()) {
    world = &gApp->session->world();
  }
  if (!world) return "null";
  engine::Object* object = world->Find(path);
  if (!object) return "null";
  engine::Rect r = engine::UiScreenRect(*object);
  double sx = gApp->cssW / screenW, sy = gApp->cssH / screenH;
  nlohmann::json out = {{"shown", object->activeInHierarchy()},
                        {"left", r.x * sx},
                        {"top", (screenH - r.y - r.height) * sy},
                        {"width", r.width * sx},
                        {"height", r.height * sy}};
  gApp->dump = out.dump();
  return gApp->dump.c_str();
}

int main() {
  firetown_js_mark("main");
  InstallConsoleLog();
  gApp = new WebApp;
  WebApp& app = *gApp;
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.depth = EM_TRUE;
  attrs.antialias = EM_FALSE;
  attrs.alpha = EM_FALSE;
  attrs.preserveDrawingBuffer = EM_TRUE;  // the page's tests read the canvas back
  // The renderer uses WebGL 2's core only; turning every extension on costs the start ~25 ms.
  attrs.enableExtensionsByDefault = EM_FALSE;
  app.gl = emscripten_webgl_create_context(kCanvas, &attrs);
  if (app.gl <= 0) {
    Fail("this browser has no WebGL 2");
    return 0;
  }
  emscripten_webgl_make_context_current(app.gl);
  // The save's storage loads while the renderer starts.
  StartLoadingStorage();
  AskToKeepStorage();
  SizeCanvas();
  app.renderer = std::make_unique<app::render::Renderer>();
  if (!app.renderer->Init(kContent)) {
    Fail("the renderer could not start (see the console)");
    return 0;
  }
  firetown_js_mark("renderer");
  app.input.onFirstGesture = [] { firetown_js_resume_audio(); };
  app.input.Install(kCanvas);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
  emscripten_set_beforeunload_callback(nullptr, OnBeforeUnload);
  firetown_js_watch_page_show();
  firetown_js_status("Loading your town...");
  // The storage has often loaded while the renderer started: then the game boots now and
  // the first animation frame draws it.
  StartWhenStored();
  emscripten_set_main_loop(Tick, 0, 0);
  return 0;
}
