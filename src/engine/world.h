#pragma once
// The world: the scene graph, its frame loop and the services components reach through it.
//
// World::Frame(dt) runs, in this fixed order:
//   1. Input   time advances; the input snapshot takes the events queued since the last
//              frame; the UI step routes pointer presses to buttons and sliders (clicks run
//              their handlers here) and marks whether the pointer is over UI. While an ad
//              is on screen the ad network takes the pointer instead; then it ticks and
//              raises its events.
//   2. Start   Start of each component that is awake, active and enabled and has not started,
//              in creation order. Components created during this step start next frame.
//   3. Update  of every started, active and enabled component, in creation order.
//   4. Calls   delayed / repeated calls that are due, then routines whose wait is over.
//   5. LateUpdate  like Update; then the UI layout pass (ui_layout.h), which also runs at
//              the start of step 1, before the UI step.
//   6. Destroy timed destructions that are due are marked; then every object and component
//              marked for destruction gets OnDisable (if enabled) and OnDestroy (if it was
//              awake) and is freed. Destruction requested during this step runs in it too.
// A component created during a frame therefore gets Awake/OnEnable at once and its first
// Start and Update in the next frame. A component marked for destruction gets no further
// Update, LateUpdate, delayed call or routine step.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/audio.h"
#include "engine/haptics.h"
#include "engine/clock.h"
#include "engine/component.h"
#include "engine/input.h"
#include "engine/object.h"
#include "engine/phase_list.h"
#include "engine/random.h"
#include "engine/scheduler.h"
#include "engine/screen.h"
#include "engine/timing.h"
#include "engine/type_list.h"
#include "engine/weak.h"

namespace engine {

class Camera;
class Canvas;
class SavedStore;
class Analytics;
class LocalAdNetwork;
class SaveKeeper;
class Clipboard;
struct UiPointerState;

enum class FrameStep { Idle, Input, Start, Update, Calls, LateUpdate, Destroy };

class World {
 public:
  explicit World(uint32_t seed = 5489u);
  ~World();  // frees everything without life-cycle calls (call ApplicationQuit first)
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // ---- scene graph ----
  // parent nullptr: a top-level object.
  Object* Create(std::string name, Object* parent = nullptr);
  // Deep copy of a template (its active flag, local transform, components and children).
  // References held in reflected fields of the copy that point into the template are
  // remapped to the matching part of the copy; references elsewhere are kept. The copy's
  // Awake / OnEnable run once the whole copy exists. Keep templates under an inactive
  // container so they never wake themselves.
  Object* Instantiate(const Object& templ, Object* parent = nullptr);
  // Same, then placed at a world position and rotation.
  Object* Instantiate(const Object& templ, Vec3 position, Quat rotation, Object* parent = nullptr);
  // Marks for destruction at the end of this frame (or the first frame end after delay
  // seconds of scaled time).
  void Destroy(Object* object, float delaySeconds = 0);
  void Destroy(Component* component);
  // Pools. Retire takes an object out of the game the way Destroy does (marked at once, so it
  // gets no further update, call or routine; at the end of the frame OnDisable, and it leaves
  // the hierarchy and the component list, and every Weak reference to it or to its parts
  // reads null), but keeps it whole and unfreed, without OnDestroy, for Revive. Until then
  // the world owns it and nothing may touch it but its pool.
  void Retire(Object* object, float delaySeconds = 0);
  // Whether the object is retired, out of the scene and waiting for Revive (Retire takes it
  // out only at the end of its frame).
  bool IsRetired(const Object* object) const;
  // Puts a retired object back in place of a fresh Instantiate of `templ` (the template it
  // was first copied from, or one shaped like it): under parent as its last child, with the
  // template's active flags and local transforms down the tree, and its components taking
  // the next creation indices (so they run after everything older, as a copy's would) and
  // starting again (Start in the next frame); Awake does not run again. The state of the
  // components is the pool's to reset: inside a DeferLifecycle scope around this call and
  // the reset, OnEnable sees the reset state, as a copy's Awake and OnEnable see the
  // template's. Returns the object, or nullptr (with an error logged) when it is not retired
  // or not shaped like the template.
  Object* Revive(Object* retired, const Object& templ, Object* parent = nullptr);
  // Frees an object and its subtree now (OnDisable / OnDestroy only for what was woken).
  // For tearing down a failed content load before anything wakes; game code uses Destroy.
  void DestroyImmediate(Object* object);
  // From the top level: "City0/Buildings/Bakery".
  Object* Find(std::string_view path) const;
  int TopLevelCount() const;
  Object* TopLevel(int index) const;
  Object* root() const { return root_.get(); }

  // ---- frame loop ----
  void Frame(float dt);
  FrameStep step() const { return step_; }
  void ApplicationPause(bool paused);
  void ApplicationQuit();
  // The game asks to quit (a settings button); the app checks after each frame.
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // ---- services ----
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  Clock& clock() { return *clock_; }
  // Replaces the clock (SystemClock by default) and returns the new one.
  template <class C>
  C* SetClock(std::unique_ptr<C> clock) {
    C* raw = clock.get();
    clock_ = std::move(clock);
    return raw;
  }
  Input& input() { return input_; }
  InputInjector& injector() { return injector_; }
  Audio& audio() { return audio_; }
  const Audio& audio() const { return audio_; }
  Haptics& haptics() { return haptics_; }
  Screen& screen() { return screen_; }
  Scheduler& scheduler() { return scheduler_; }
  // The saved-state store and the analytics sink of this launch; the front end sets them
  // before the scene loads. Not owned.
  void SetStore(SavedStore* store) { store_ = store; }
  SavedStore& store() { return *store_; }
  bool hasStore() const { return store_ != nullptr; }
  void SetAnalytics(Analytics* analytics) { analytics_ = analytics; }
  Analytics& analytics() { return *analytics_; }
  bool hasAnalytics() const { return analytics_ != nullptr; }
  // The advertising SDK; ticked in the input step, where its events are raised, and while an
  // ad is on screen it takes the pointer instead of the UI. Not owned.
  void SetAds(LocalAdNetwork* ads) { ads_ = ads; }
  LocalAdNetwork& ads() { return *ads_; }
  bool hasAds() const { return ads_ != nullptr; }
  // Backups, save codes and the clipboard for the settings panel (save_keeper.h); either
  // may be absent (unit tests). Not owned.
  void SetSaveKeeper(SaveKeeper* keeper) { saveKeeper_ = keeper; }
  SaveKeeper* saveKeeper() const { return saveKeeper_; }
  void SetClipboard(Clipboard* clipboard) { clipboard_ = clipboard; }
  Clipboard* clipboard() const { return clipboard_; }
  // The camera that renders the scene: a Camera claims it when enabled while there is none,
  // and gives it up when disabled.
  Camera* mainCamera() const;
  void SetMainCamera(Camera* camera);

  // State a layer above keeps per world (the game's event channels and its single instance):
  // one object of each type, made on first use and freed with the world, after the scene. Two
  // worlds in one process never share it.
  // Reached from per-frame code (GameManager::Of, the event channels, the held services): a
  // number per type indexes a vector, where a type_index key would hash the type's name.
  template <class T>
  T& Extension() {
    static const size_t id = NextExtensionId();
    if (id >= extensions_.size()) extensions_.resize(id + 1);
    if (!extensions_[id]) {
      std::shared_ptr<void> made = std::make_shared<T>();
      extensions_[id] = std::move(made);
    }
    return *static_cast<T*>(extensions_[id].get());
  }

  // Changes whenever the scene's structure does: an object activated or deactivated, moved
  // in the hierarchy or destroyed, a component added, enabled, disabled or destroyed. Caches
  // of what hangs on the structure (UI hit testing) compare it.
  uint64_t sceneVersion() const { return sceneVersion_; }
  void NoteSceneChange() { ++sceneVersion_; }
  // What the UI's rectangles hang on: the scene's structure, every RectTransform value, the
  // scale of objects with one, the screen's size and safe area and the banners on screen.
  // While it stays the same, rectangles, the layout and the labels' step-aside are kept.
  // A canvas's own settings are read as they are; change them before the UI is placed.
  UiStamp uiStamp();
  void NoteUiChange() { ++uiChanges_; }
  // The stamp the UI layout pass last started from (UiLayout skips a pass that would start
  // from the same).
  UiStamp& uiLayoutStamp() { return uiLayoutStamp_; }
  // Enabled canvases, in the order they were enabled (Canvas keeps it).
  const std::vector<Canvas*>& canvases() const { return canvases_; }
  void AddCanvas(Canvas* canvas);
  void RemoveCanvas(Canvas* canvas);

  // The enabled components (OnEnable has run, OnDisable not yet, not being destroyed) of a
  // listed class (`using WorldListed = T;`, component.h) and of its subclasses that keep no
  // list of their own, in creation order. Kept as components are enabled, disabled and
  // destroyed, so the renderer and the UI never scan the world for what they draw. The view
  // is valid until a component of the class is enabled or disabled.
  template <class T>
  TypedView<T> Enabled() {
    static_assert(type_key_detail::Listed<T>(), "the World keeps no list of this class: give it `using WorldListed = T;`");
    static const std::vector<Component*> kNone;
    TypeList* list = ListOf(&kTypeKey<T>, false);
    return TypedView<T>(list ? list->Items() : kNone);
  }

  // Live components in creation order (freed ones are skipped).
  std::vector<Component*> Components() const;
  // The same into a list the caller keeps, so a pass over them all every drawn frame does
  // not allocate once the list has grown.
  void ComponentsInto(std::vector<Component*>& out) const;
  int liveComponentCount() const;

  // Used by Object and Component; not for game code.
  void AttachComponent(Object* owner, Component* component);
  void RefreshComponent(Component* component);
  void RefreshTree(Object* object);
  bool lifecycleDeferred() const { return deferDepth_ > 0; }
  void BeginDefer() { ++deferDepth_; }
  void EndDefer();
  void NoteDeferred(Object* object) { deferred_.push_back(object); }

 private:
  struct PendingDestroy {
    Weak<Object> object;
    Weak<Component> component;
    double at = 0;
    bool retire = false;  // into a pool (Retire), not freed
  };
  Object* CloneTree(const Object& source, Object* parent, std::vector<std::pair<const Object*, Object*>>& objects,
                    std::vector<std::pair<const Component*, Component*>>& components);
  void RunDestruction();
  void DestroyObjectNow(Object* object);
  void DestroyComponentNow(Component* component);
  void RetireObjectNow(Object* object);
  void MarkDying(Object* object);
  void Forget(Component* component);
  // The phase lists follow each component's eligibility: List when OnEnable has run (or at
  // Start), Unlist when OnDisable runs or destruction is asked.
  static size_t NextExtensionId();
  void List(Component* component);
  void Unlist(Component* component);
  // The list of a listed class (nullptr when there is none and create is false), and the
  // list a component belongs in (its own class's or the nearest listed base's; nullptr: none).
  TypeList* ListOf(const TypeKey* key, bool create);
  TypeList* TypeListFor(const Component* component);
  template <class Fn>
  void ForEachLiveComponent(Fn fn);

  // First, so it outlives the scene: a component may still reach it while being freed.
  std::vector<std::shared_ptr<void>> extensions_;  // by NextExtensionId; unmade ones empty
  std::unique_ptr<Object> root_;
  std::vector<Component*> components_;  // creation order; freed slots are nullptr
  size_t freedSlots_ = 0;
  PhaseList startList_{0}, updateList_{1}, lateUpdateList_{2};
  std::vector<std::unique_ptr<TypeList>> typeLists_;
  uint64_t nextCreationIndex_ = 1;
  std::vector<PendingDestroy> destroyQueue_;
  std::vector<PendingDestroy> timedDestroys_;
  std::vector<PendingDestroy> destroyBatch_;
  std::vector<std::unique_ptr<Object>> retired_;  // pooled objects, out of the hierarchy
  std::vector<Component*> subtreeScratch_;        // RetireObjectNow's, kept between calls
  std::vector<Component*> doomedSpare_;           // DestroyObjectNow's, kept between calls
  std::vector<Weak<Component>> aliveSpare_;
  int deferDepth_ = 0;
  std::vector<Weak<Object>> deferred_;
  std::vector<Weak<Object>> deferredSpare_;  // EndDefer's second buffer
  FrameStep step_ = FrameStep::Idle;
  bool quitRequested_ = false;

  Time time_;
  Random random_;
  std::unique_ptr<Clock> clock_;
  Input input_;
  InputInjector injector_{input_};
  Audio audio_;
  Haptics haptics_;
  Screen screen_;
  Scheduler scheduler_;
  SavedStore* store_ = nullptr;
  Analytics* analytics_ = nullptr;
  LocalAdNetwork* ads_ = nullptr;
  SaveKeeper* saveKeeper_ = nullptr;
  Clipboard* clipboard_ = nullptr;
  Weak<Camera> mainCamera_;
  uint64_t sceneVersion_ = 0;
  uint64_t uiChanges_ = 0;
  UiStamp uiLayoutStamp_;
  // The screen as the UI last saw it: size, insets, and the safe area less the banners.
  float screenSeen_[10] = {-1};
  std::vector<Canvas*> canvases_;
  std::unique_ptr<UiPointerState> ui_;
};

// Holds back Awake / OnEnable for everything created or activated in its scope until the
// scope ends; the content loader wraps a whole scene in one.
class DeferLifecycle {
 public:
  explicit DeferLifecycle(World& world) : world_(world) { world_.BeginDefer(); }
  ~DeferLifecycle() { world_.EndDefer(); }
  DeferLifecycle(const DeferLifecycle&) = delete;
  DeferLifecycle& operator=(const DeferLifecycle&) = delete;

 private:
  World& world_;
};

}  // namespace engine
