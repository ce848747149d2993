#include "engine/world.h"

#include <algorithm>
#include <atomic>
#include <unordered_map>

#include "engine/ads/ad_network.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/reflect.h"
#include "engine/registry.h"
#include "engine/ui.h"
#include "engine/ui_layout.h"

namespace engine {

namespace {

// Points the references of a fresh copy that lead into its template at the copy instead.
class RemapReferences : public Reflector {
 public:
  RemapReferences(const std::unordered_map<const Object*, Object*>& objects,
                  const std::unordered_map<const Component*, Component*>& components)
      : objects_(objects), components_(components) {}
  // A reference that is not in the map, null included, is left as it is, so links to objects
  // outside the template are shared by the template and its copy.
  void ObjectRef(const char*, Object*& ref) override {
    auto it = objects_.find(ref);
    if (it != objects_.end()) ref = it->second;
  }
  void ComponentRef(const char*, Component*& ref, const ComponentType&) override {
    auto it = components_.find(ref);
    if (it != components_.end()) ref = it->second;
  }

 private:
  const std::unordered_map<const Object*, Object*>& objects_;
  const std::unordered_map<const Component*, Component*>& components_;
};

}  // namespace

World::World(uint32_t seed)
    : root_(new Object(this, "")),
      random_(seed),
      clock_(std::make_unique<SystemClock>()),
      ui_(std::make_unique<UiPointerState>()) {
  RegisterEngineComponents();
}

size_t World::NextExtensionId() {
  static std::atomic<size_t> next{0};
  return next++;
}

World::~World() {
  // Routine frames may hold pointers into the scene: free them while it still exists.
  scheduler_.Clear();
  // Deletes the tree here, while the other members of World still exist, rather than at whatever
  // point the member order would give.
  root_.reset();
}

// ---- scene graph ------------------------------------------------------------------------

Object* World::Create(std::string name, Object* parent) {
  if (parent == nullptr) parent = root_.get();
  // The vector holds unique_ptrs, so when it grows only the pointers move and an Object* handed
  // out earlier stays valid.
  parent->children_.push_back(std::unique_ptr<Object>(new Object(this, std::move(name))));
  Object* object = parent->children_.back().get();
  object->parent_ = parent;
  return object;
}

Object* World::Find(std::string_view path) const { return root_->Find(path); }
int World::TopLevelCount() const { return root_->ChildCount(); }
Object* World::TopLevel(int index) const { return root_->Child(index); }

Object* World::CloneTree(const Object& source, Object* parent,
                         std::vector<std::pair<const Object*, Object*>>& objects,
                         std::vector<std::pair<const Component*, Component*>>& components) {
  Object* copy = Create(source.name_, parent);
  copy->activeSelf_ = source.activeSelf_;
  copy->SetLocalPosition(source.localPosition());
  copy->SetLocalRotation(source.localRotation());
  copy->SetLocalScale(source.localScale());
  objects.emplace_back(&source, copy);
  for (const auto& component : source.components_) {
    std::unique_ptr<Component> clone = component->Clone();
    if (!clone) {
      Log::Error("cannot clone " + std::string(component->TypeName()) + " of " + source.Path() +
                 ": it does not implement Clone (derive it from engine::Behaviour<T>)");
      continue;
    }
    components.emplace_back(component.get(), copy->AddComponent(std::move(clone)));
  }
  size_t childCount = source.children_.size();
  for (size_t i = 0; i < childCount; ++i) CloneTree(*source.children_[i], copy, objects, components);
  return copy;
}

Object* World::Instantiate(const Object& templ, Object* parent) {
  // Holds back Awake and OnEnable until the function ends; otherwise they would run on clones
  // whose references still lead into the template and whose parent is not yet set.
  DeferLifecycle batch(*this);
  std::vector<std::pair<const Object*, Object*>> objectPairs;
  std::vector<std::pair<const Component*, Component*>> componentPairs;
  // Build at the top level first, so cloning a template under itself cannot recurse into
  // the copy being built; then move it into place with its local transform.
  Object* copy = CloneTree(templ, root_.get(), objectPairs, componentPairs);
  std::unordered_map<const Object*, Object*> objects(objectPairs.begin(), objectPairs.end());
  std::unordered_map<const Component*, Component*> components(componentPairs.begin(), componentPairs.end());
  RemapReferences remap(objects, components);
  // Runs after the whole tree is cloned, because a component may refer to an object or component
  // that is cloned later than itself.
  for (auto& [from, to] : componentPairs) to->Reflect(remap);
  if (parent != nullptr) copy->SetParent(parent, false);
  return copy;
}

Object* World::Instantiate(const Object& templ, Vec3 position, Quat rotation, Object* parent) {
  // The inner Instantiate opens a batch of its own, but only the outermost one releases the
  // callbacks, so Awake already sees the position and rotation set below.
  DeferLifecycle batch(*this);
  Object* copy = Instantiate(templ, parent);
  copy->SetPosition(position);
  copy->SetRotation(rotation);
  return copy;
}

void World::Destroy(Object* object, float delaySeconds) {
  if (object == nullptr || object == root_.get()) return;
  if (delaySeconds > 0) {
    timedDestroys_.push_back({object, nullptr, time_.time + delaySeconds});
    return;
  }
  if (object->dying_) return;
  MarkDying(object);
  destroyQueue_.push_back({object, nullptr, 0});
}

// Marks the subtree now: it gets no more updates, calls or routine steps this frame.
void World::MarkDying(Object* object) {
  ++sceneVersion_;
  object->dying_ = true;
  for (auto& c : object->components_) {
    c->dying_ = true;
    Unlist(c.get());
  }
  for (auto& child : object->children_) MarkDying(child.get());
}

void World::Retire(Object* object, float delaySeconds) {
  if (object == nullptr || object == root_.get()) return;
  if (delaySeconds > 0) {
    timedDestroys_.push_back({object, nullptr, time_.time + delaySeconds, /*retire=*/true});
    return;
  }
  if (object->dying_) return;
  MarkDying(object);
  destroyQueue_.push_back({object, nullptr, 0, /*retire=*/true});
}

bool World::IsRetired(const Object* object) const {
  // Compared by address only: the object may be gone (a pool may hold one that was freed
  // before its retirement came).
  return object != nullptr && std::any_of(retired_.begin(), retired_.end(), [&](const auto& o) { return o.get() == object; });
}

namespace {
void CollectSubtree(Object* object, std::vector<Component*>& out) {
  for (int i = 0; i < object->ComponentCount(); ++i) out.push_back(object->ComponentAt(i));
  for (int i = 0; i < object->ChildCount(); ++i) CollectSubtree(object->Child(i), out);
}

// A pooled object and the template it is revived as have the same tree of objects.
bool SameShape(const Object& a, const Object& b) {
  if (a.ChildCount() != b.ChildCount()) return false;
  for (int i = 0; i < a.ChildCount(); ++i)
    if (!SameShape(*a.Child(i), *b.Child(i))) return false;
  return true;
}
}  // namespace

void World::RetireObjectNow(Object* object) {
  // Every component of the subtree is marked dying, so neither OnDisable nor anything it
  // calls can free one of them (Destroy ignores what is dying): plain pointers are safe.
  std::vector<Component*>& parts = subtreeScratch_;
  parts.clear();
  CollectSubtree(object, parts);
  for (Component* c : parts)
    if (c->enabledNotified_) {
      c->enabledNotified_ = false;
      Unlist(c);
      c->OnDisable();
    }
  parts.clear();
  CollectSubtree(object, parts);
  for (Component* c : parts) {
    Forget(c);
    c->started_ = false;
    ++c->lifeGeneration_;
  }
  parts.clear();
  auto age = [](auto& self, Object* o) -> void {
    ++o->lifeGeneration_;
    for (auto& child : o->children_) self(self, child.get());
  };
  age(age, object);
  ++sceneVersion_;
  auto& siblings = object->parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == object; });
  if (it == siblings.end()) return;
  retired_.push_back(std::move(*it));
  siblings.erase(it);
  object->parent_ = nullptr;
}

Object* World::Revive(Object* retired, const Object& templ, Object* parent) {
  auto it = std::find_if(retired_.begin(), retired_.end(), [&](const auto& o) { return o.get() == retired; });
  if (it == retired_.end()) {
    Log::Error("Revive: '" + (retired ? retired->name() : std::string("(none)")) + "' is not a retired object");
    return nullptr;
  }
  if (!SameShape(*retired, templ)) {
    Log::Error("Revive: '" + retired->name() + "' is not shaped like its template '" + templ.Path() + "'");
    return nullptr;
  }
  if (parent == nullptr) parent = root_.get();
  DeferLifecycle batch(*this);
  std::unique_ptr<Object> owned = std::move(*it);
  retired_.erase(it);
  // The template's flags and local transforms, as a copy takes them; the components come
  // back in creation order at the end of the list, as a copy's are added.
  auto restore = [this](auto& self, Object& o, const Object& from) -> void {
    o.dying_ = false;
    o.activeSelf_ = from.activeSelf_;
    o.SetLocalPosition(from.localPosition());
    o.SetLocalRotation(from.localRotation());
    o.SetLocalScale(from.localScale());
    for (auto& c : o.components_) {
      c->dying_ = false;
      c->creationIndex_ = nextCreationIndex_++;
      components_.push_back(c.get());
    }
    for (size_t i = 0; i < o.children_.size(); ++i) self(self, *o.children_[i], *from.children_[i]);
  };
  restore(restore, *owned, templ);
  Object* object = owned.get();
  object->parent_ = parent;
  parent->children_.push_back(std::move(owned));
  object->MarkWorldStale();
  if (object->subtreeUiParts_ != 0) parent->NoteSubtreeUiParts(object->subtreeUiParts_);
  ++sceneVersion_;
  RefreshTree(object);
  return object;
}

void World::DestroyImmediate(Object* object) {
  if (object == nullptr || object == root_.get()) return;
  // OnDisable and OnDestroy run and the subtree is deleted before this returns, so raw pointers
  // into it dangle afterwards.
  DestroyObjectNow(object);
  // Inside a frame the Destroy step compacts components_.
  if (step_ == FrameStep::Idle) {
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
    freedSlots_ = 0;
  }
}

void World::Destroy(Component* component) {
  if (component == nullptr || component->dying_) return;
  ++sceneVersion_;
  component->dying_ = true;
  Unlist(component);
  destroyQueue_.push_back({nullptr, component, 0});
}

// ---- life cycle -------------------------------------------------------------------------

void World::AttachComponent(Object* owner, Component* component) {
  if (owner->canvas_ == nullptr) owner->canvas_ = component->As<Canvas>();
  if (owner->rectTransform_ == nullptr) owner->rectTransform_ = component->As<RectTransform>();
  if (uint32_t parts = component->UiParts()) {
    owner->uiParts_ |= parts;
    owner->NoteSubtreeUiParts(parts);
  }
  component->object_ = owner;
  component->creationIndex_ = nextCreationIndex_++;
  component->dying_ = owner->dying_;
  components_.push_back(component);
  RefreshComponent(component);
}

// Compares the state a component should have with the one it was last told about and makes the
// missing calls, so calling it again without a change does nothing more. Awake happens once, when
// the object is first active, even if the component itself is disabled.
void World::RefreshComponent(Component* c) {
  ++sceneVersion_;
  Object* o = c->object_;
  if (deferDepth_ > 0) {
    NoteDeferred(o);
    return;
  }
  bool active = o->activeInHierarchy() && !c->dying_;
  if (active && !c->awoken_) {
    c->awoken_ = true;
    c->Awake();
  }
  // Read again: Awake may have disabled it or deactivated the object.
  bool wantEnabled = c->awoken_ && !c->dying_ && c->enabled_ && o->activeInHierarchy();
  if (wantEnabled && !c->enabledNotified_) {
    // The flag and the list entry come before OnEnable: if OnEnable disables its own component,
    // the nested refresh sees it as enabled, unlists it and calls OnDisable. Listing afterwards
    // would leave a disabled component in the list.
    c->enabledNotified_ = true;
    List(c);
    c->OnEnable();
  } else if (!wantEnabled && c->enabledNotified_) {
    c->enabledNotified_ = false;
    Unlist(c);
    c->OnDisable();
  }
  // Routines belong to active objects.
  if (!o->activeInHierarchy()) scheduler_.StopAll(c);
}

void World::RefreshTree(Object* object) {
  ++sceneVersion_;
  if (deferDepth_ > 0) {
    // Noting the top object is enough, since EndDefer refreshes everything below it.
    NoteDeferred(object);
    return;
  }
  // Sizes are read again on each turn, because an Awake or OnEnable may add components or children
  // while the loop runs.
  for (size_t i = 0; i < object->components_.size(); ++i) RefreshComponent(object->components_[i].get());
  for (size_t i = 0; i < object->children_.size(); ++i) RefreshTree(object->children_[i].get());
}

void World::EndDefer() {
  if (--deferDepth_ > 0) return;
  // The two lists trade buffers, so a copy or a revival allocates nothing here once they
  // have grown (a batch begun inside this loop makes do with a fresh list).
  std::vector<Weak<Object>> pending = std::move(deferredSpare_);
  pending.clear();
  pending.swap(deferred_);
  for (auto& weak : pending)
    if (Object* o = weak.Get()) RefreshTree(o);
  pending.clear();
  deferredSpare_ = std::move(pending);
}

template <class Fn>
void World::ForEachLiveComponent(Fn fn) {
  size_t count = components_.size();  // components added meanwhile wait for the next frame
  for (size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (c != nullptr && !c->dying_) fn(c);
  }
}

void World::Frame(float dt) {
  // A negative step counts as 0, so time never runs backwards through dt.
  if (dt < 0) dt = 0;
  time_.unscaledDeltaTime = dt;
  time_.deltaTime = dt * time_.timeScale;
  time_.unscaledTime += dt;
  time_.time += time_.deltaTime;
  ++time_.frameCount;

  step_ = FrameStep::Input;
  input_.Snapshot();
  UiLayout(*this);
  // The ad network sees the input before the UI. When it takes it, the UI drops its pointer state
  // instead of stepping.
  if (!ads_ || !ads_->HandleInput(input_, screen_))
    ui_->Step(*this);
  else
    ui_->Forget();  // the ad network answered whether the pointer is over UI
  // Gets the unscaled dt, so ads go on while timeScale is 0.
  if (ads_) ads_->Tick(dt);

  // Each step visits only its list (phase_list.h); components created during a step wait
  // for the next frame.
  auto running = [](const Component* c) { return c->started_ && c->enabledNotified_ && !c->dying_; };
  step_ = FrameStep::Start;
  startList_.Run(
      nextCreationIndex_, [](const Component* c) { return !c->started_ && c->enabledNotified_ && !c->dying_; },
      [this](Component* c) {
        // List puts a component on the update lists only once started_ is set. With both done
        // before Start, a component that starts in this step can have its first Update in the same
        // frame.
        c->started_ = true;
        startList_.Remove(c);
        List(c);
        c->Start();
      });

  step_ = FrameStep::Update;
  updateList_.Run(nextCreationIndex_, running, [this](Component* c) {
    c->Update();
    // Read after the call: once the flag is set, the component leaves the list and List does not
    // add it again, which saves a call per frame.
    if (c->keepsBaseUpdate_) updateList_.Remove(c);
  });

  step_ = FrameStep::Calls;
  scheduler_.Run(time_.time, time_.frameCount);

  step_ = FrameStep::LateUpdate;
  lateUpdateList_.Run(nextCreationIndex_, running, [this](Component* c) {
    c->LateUpdate();
    if (c->keepsBaseLateUpdate_) lateUpdateList_.Remove(c);
  });
  UiLayout(*this);

  step_ = FrameStep::Destroy;
  RunDestruction();
  step_ = FrameStep::Idle;
}

void World::RunDestruction() {
  // Timed destructions that are due join this frame's; the rest stay where they are, so a
  // pending one costs a frame nothing (Destroy without a delay never adds to this list).
  size_t kept = 0;
  for (size_t i = 0; i < timedDestroys_.size(); ++i) {
    if (timedDestroys_[i].at > time_.time) {
      if (kept != i) timedDestroys_[kept] = std::move(timedDestroys_[i]);
      ++kept;
      continue;
    }
    if (Object* o = timedDestroys_[i].object.Get()) timedDestroys_[i].retire ? Retire(o) : Destroy(o);
  }
  timedDestroys_.erase(timedDestroys_.begin() + static_cast<long>(kept), timedDestroys_.end());
  // OnDisable / OnDestroy may destroy more: keep going until nothing is left. The two lists
  // trade buffers, so once grown they allocate nothing.
  while (!destroyQueue_.empty()) {
    destroyBatch_.swap(destroyQueue_);
    for (auto& d : destroyBatch_) {
      if (Object* o = d.object.Get()) d.retire ? RetireObjectNow(o) : DestroyObjectNow(o);
      if (Component* c = d.component.Get()) DestroyComponentNow(c);
    }
    destroyBatch_.clear();
  }
  if (freedSlots_ > 0) {
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
    freedSlots_ = 0;
  }
}

void World::DestroyObjectNow(Object* object) {
  // Lists kept between calls (taken out while in use: OnDestroy may free more at once).
  std::vector<Component*> doomed = std::move(doomedSpare_);
  std::vector<Weak<Component>> alive = std::move(aliveSpare_);
  doomed.clear();
  alive.clear();
  CollectSubtree(object, doomed);
  alive.assign(doomed.begin(), doomed.end());
  for (auto& weak : alive) {
    Component* c = weak.Get();
    if (c && c->enabledNotified_) {
      c->enabledNotified_ = false;
      Unlist(c);
      c->OnDisable();
    }
  }
  for (auto& weak : alive) {
    Component* c = weak.Get();
    if (c && c->awoken_) c->OnDestroy();
  }
  // Anything added to the subtree by those calls goes too; no more calls from here on.
  doomed.clear();
  CollectSubtree(object, doomed);
  for (Component* c : doomed) Forget(c);
  doomed.clear();
  alive.clear();
  doomedSpare_ = std::move(doomed);
  aliveSpare_ = std::move(alive);
  ++sceneVersion_;
  Object* parent = object->parent_;
  auto& siblings = parent->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == object; });
  if (it != siblings.end()) siblings.erase(it);
}

void World::DestroyComponentNow(Component* component) {
  if (component->enabledNotified_) {
    component->enabledNotified_ = false;
    Unlist(component);
    component->OnDisable();
  }
  if (component->awoken_) component->OnDestroy();
  Forget(component);
  // Read before the erase below frees the component.
  Object* owner = component->object_;
  auto& list = owner->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == component; });
  if (it != list.end()) list.erase(it);
  // Looked up again after the erase, so a second Canvas or RectTransform on the object can take
  // over and the removed one cannot be found.
  if (owner->canvas_ == component || owner->rectTransform_ == component) {
    owner->canvas_ = owner->GetComponent<Canvas>();
    owner->rectTransform_ = owner->GetComponent<RectTransform>();
  }
  // Rebuilt from the remaining components instead of clearing bits, as another one may supply the
  // same part.
  owner->uiParts_ = 0;
  for (const auto& c : list) owner->uiParts_ |= c->UiParts();
  ++sceneVersion_;
}

void World::Forget(Component* component) {
  scheduler_.CancelAll(component);
  scheduler_.StopAll(component);
  Unlist(component);
  // components_ is in creation order: find the slot by its creation index.
  auto it = std::lower_bound(components_.begin(), components_.end(), component->creationIndex_,
                             [](const Component* c, uint64_t index) { return c == nullptr || c->creationIndex_ < index; });
  // Null slots count as smaller, which can mislead the search: looking for index 3 in 3, null, 7
  // can end at 7. The result is therefore compared, and a miss falls back to a linear search.
  if (it == components_.end() || *it != component) it = std::find(components_.begin(), components_.end(), component);
  if (it != components_.end()) {
    *it = nullptr;
    // The slot is emptied, not erased, so positions in components_ hold until the nulls are
    // compacted together.
    ++freedSlots_;
  }
}

TypeList* World::ListOf(const TypeKey* key, bool create) {
  for (auto& list : typeLists_)
    if (list->key() == key) return list.get();
  if (!create) return nullptr;
  typeLists_.push_back(std::make_unique<TypeList>(key));
  return typeLists_.back().get();
}

TypeList* World::TypeListFor(const Component* c) {
  for (const TypeKey* key = &c->typeKey(); key != nullptr; key = key->base)
    if (key->listed) return ListOf(key, true);
  return nullptr;
}

void World::List(Component* c) {
  if (c->dying_) return;
  if (c->enabledNotified_ && c->typeListSlot_ == -1)
    if (TypeList* list = TypeListFor(c)) list->Add(c);
  if (!c->started_) {
    startList_.Add(c);
    return;
  }
  if (!c->keepsBaseUpdate_) updateList_.Add(c);
  if (!c->keepsBaseLateUpdate_) lateUpdateList_.Add(c);
}

void World::Unlist(Component* c) {
  if (c->typeListSlot_ != -1)
    if (TypeList* list = TypeListFor(c)) list->Remove(c);
  startList_.Remove(c);
  updateList_.Remove(c);
  lateUpdateList_.Remove(c);
}

// ---- application events -----------------------------------------------------------------

void World::ApplicationPause(bool paused) {
  audio_.SetPaused(paused, time_.time);  // every sound holds with the game
  ForEachLiveComponent([&](Component* c) {
    // The enabled flag is not checked: a disabled component on an active object is told as well.
    if (c->awoken_ && c->object_->activeInHierarchy()) c->OnApplicationPause(paused);
  });
}

void World::ApplicationQuit() {
  ForEachLiveComponent([](Component* c) {
    if (c->awoken_ && c->object_->activeInHierarchy()) c->OnApplicationQuit();
  });
}

// ---- services ---------------------------------------------------------------------------

UiStamp World::uiStamp() {
  const Rect safe = UiSafeAreaPixels(*this, true);
  const float now[10] = {static_cast<float>(screen_.width), static_cast<float>(screen_.height), screen_.safeLeft,
                         screen_.safeTop, screen_.safeRight, screen_.safeBottom, safe.x, safe.y, safe.width, safe.height};
  if (!std::equal(std::begin(now), std::end(now), std::begin(screenSeen_))) {
    std::copy(std::begin(now), std::end(now), std::begin(screenSeen_));
    ++uiChanges_;
  }
  return {sceneVersion_, uiChanges_};
}

Camera* World::mainCamera() const { return mainCamera_.Get(); }

void World::SetMainCamera(Camera* camera) {
  // Held weakly, so mainCamera() gives null once the camera is destroyed.
  mainCamera_ = camera;
}

void World::AddCanvas(Canvas* canvas) {
  // Adding a canvas twice keeps one entry at its first place.
  if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
}

void World::RemoveCanvas(Canvas* canvas) { std::erase(canvases_, canvas); }

// Returns a copy in creation order without the emptied slots. Components marked for destruction
// are still in it until they are really deleted.
std::vector<Component*> World::Components() const {
  std::vector<Component*> live;
  for (Component* c : components_)
    if (c != nullptr) live.push_back(c);
  return live;
}

void World::ComponentsInto(std::vector<Component*>& out) const {
  out.clear();
  for (Component* c : components_)
    if (c != nullptr) out.push_back(c);
}

int World::liveComponentCount() const {
  return static_cast<int>(std::count_if(components_.begin(), components_.end(), [](Component* c) { return c != nullptr; }));
}

}  // namespace engine
