#pragma once
// The base of every scene component.
//
// Life cycle (World drives it; the frame order is in world.h):
//   Awake      once, the first time the component's object is active in the hierarchy: at
//              AddComponent / Instantiate for an active object, or when an inactive object
//              is first activated. Awake runs even when the component itself is disabled.
//   OnEnable   each time enabled && activeInHierarchy becomes true (right after Awake).
//   Start      once, in the Start step of the first frame that begins with the component
//              awake, enabled and active; components created during a frame therefore start
//              in the next frame, before their first Update.
//   Update / LateUpdate   each frame while active and enabled, once started.
//   OnDisable  each time enabled && activeInHierarchy becomes false, and before OnDestroy.
//   OnDestroy  at the end of the frame that destroyed it (only if it was ever awake).
//   OnApplicationPause(paused) / OnApplicationQuit   broadcast to awake components whose
//              object is active in the hierarchy.
//
// Inside a content load or a clone (see DeferLifecycle in world.h) Awake and OnEnable wait
// until the whole batch exists, so a component sees its designer fields and its siblings.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Object;
class World;
class PhaseList;
class TypeList;
class Reflector;
class Routine;
class Component;
using RoutineId = uint64_t;

// One key per component class, so finding a component by type compares keys instead of
// asking the runtime's type information: a class's key points at its base class's key, and
// `depth` says how far below Component the class stands, so "is this a T" is a few steps up
// a short chain. Keys are made by the compiler (kTypeKey<T>); derive components from
// Behaviour<T> (or Keyed<T> for a class that is never created itself) to have one.
struct TypeKey {
  const TypeKey* base;  // nullptr for Component
  int depth;            // 0 for Component
  // The World lists the enabled components of this class (and of subclasses that keep no
  // list of their own): World::Enabled<T>(). A class asks for it with `using WorldListed = T;`.
  bool listed;
};

inline bool IsKind(const TypeKey* key, const TypeKey* kind) {
  if (key->depth < kind->depth) return false;
  for (int d = key->depth; d > kind->depth; --d) key = key->base;
  return key == kind;
}

namespace type_key_detail {
template <class T>
constexpr int Depth() {
  if constexpr (std::is_same_v<T, Component>)
    return 0;
  else
    return Depth<typename T::KeyedBase>() + 1;
}
template <class T>
constexpr bool Listed() {
  if constexpr (requires { typename T::WorldListed; })
    return std::is_same_v<typename T::WorldListed, T>;
  else
    return false;
}
}  // namespace type_key_detail

template <class T>
constinit inline TypeKey kTypeKey{&kTypeKey<typename T::KeyedBase>, type_key_detail::Depth<T>(),
                                  type_key_detail::Listed<T>()};
template <>
constinit inline TypeKey kTypeKey<Component>{nullptr, 0, false};

// Whether T has a key of its own (a class derived from a keyed one without Keyed/Behaviour
// would silently answer as its base).
template <class T>
concept KeyedComponent = std::is_same_v<typename T::KeyedSelf, T>;

// What the UI's rectangles were made from (World::uiStamp): equal stamps, same rectangles.
struct UiStamp {
  uint64_t scene = ~0ull, changes = ~0ull;
  bool operator==(const UiStamp&) const = default;
};

// The UI parts that the UI passes look for on an object (Component::UiParts, Object::HasUiPart).
enum UiPart : uint32_t {
  kUiSafeArea = 1,
  kUiRectMask = 2,
  kUiLayoutGroup = 4,
  kUiContentSizeFitter = 8,
  kUiOpenOnTop = 16,
  kUiScrollRect = 32,
  kUiCanvasGroup = 64,
  kUiControl = 128,  // a button or a slider
};

class Component {
 public:
  using KeyedSelf = Component;

  Component();
  virtual ~Component();
  // A copy (used by Clone) takes the designer state, the enabled flag and the call table,
  // but not the owner, life-cycle progress, pending calls or routines.
  Component(const Component& other);
  Component& operator=(const Component&) = delete;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The base versions only note that the type has no such step, so the frame loop stops
  // visiting the component for it (phase_list.h).
  virtual void Update() { keepsBaseUpdate_ = true; }
  virtual void LateUpdate() { keepsBaseLateUpdate_ = true; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) { (void)paused; }
  virtual void OnApplicationQuit() {}

  // Lists the designer fields (see reflect.h). Default: none.
  virtual void Reflect(Reflector& r) { (void)r; }
  // A deep copy for Instantiate; derive from Behaviour<T> to get it for free.
  virtual std::unique_ptr<Component> Clone() const { return nullptr; }
  // The registered type name (registry.h), else the C++ type name.
  virtual std::string_view TypeName() const;
  // Whether UI hit testing stops at this component's object (images, texts that ask for
  // it, buttons, sliders): a virtual call, so the hit test needs no type lookups.
  virtual bool TakesRaycasts() const { return false; }
  // Which UiPart this is, if any (its object keeps the union).
  virtual uint32_t UiParts() const { return 0; }

  const TypeKey& typeKey() const { return *typeKey_; }
  // Whether this component is a T (or derived from one): a comparison of keys.
  template <class T>
  bool Is() const {
    static_assert(KeyedComponent<T>, "T needs a type key: derive it from engine::Behaviour<T> or engine::Keyed<T>");
    return IsKind(typeKey_, &kTypeKey<T>);
  }
  // This component as a T, or nullptr when it is not one.
  template <class T>
  T* As() {
    return Is<T>() ? static_cast<T*>(this) : nullptr;
  }
  template <class T>
  const T* As() const {
    return Is<T>() ? static_cast<const T*>(this) : nullptr;
  }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  Object* object() const { return object_; }
  World* world() const;
  // True from Destroy until the end of the frame frees it; such a component gets no more
  // updates, calls or routines.
  bool isDying() const { return dying_; }

  template <class T>
  T* GetComponent() const;

  // ---- calls by name (delayed and repeated calls, button handlers bound in content) ----
  // Register once, typically in the constructor; the table survives cloning because the
  // entries hold member pointers, not `this`.
  template <class D>
  void RegisterCall(std::string name, void (D::*method)()) {
    calls_[std::move(name)] = [method](Component& self) { (static_cast<D&>(self).*method)(); };
  }
  void RegisterCall(std::string name, std::function<void(Component&)> call);
  bool HasCall(std::string_view name) const;
  // Every registered call name, in name order (the schema lists them for content tools).
  std::vector<std::string> CallNames() const;
  // Runs the named call now. An unknown name logs an error and returns false.
  bool SendCall(std::string_view name);

  // Calls run in the frame's scheduler step once `delay` seconds of scaled time have passed
  // (delay 0: the next scheduler step, never recursively inside the current one). They run
  // for disabled components and inactive objects too, and stop when the component is
  // destroyed. An unregistered name logs an error and schedules nothing.
  void Invoke(std::string_view name, float delay);
  // First call after delay, then every rate seconds (at most once per frame; rate <= 0
  // means every frame).
  void InvokeRepeating(std::string_view name, float delay, float rate);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;
  bool IsInvoking() const;

  // Routines (routine.h): run at once up to their first co_await, then resume in the
  // scheduler step. They stop when the component is destroyed or its object deactivated.
  // Starting one on an inactive object logs an error and returns 0.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  const std::shared_ptr<const void>& lifeToken() const { return lifeToken_; }
  // Counts the times the component went back into a pool (World::Retire); Weak compares it.
  uint32_t lifeGeneration() const { return lifeGeneration_; }
  // Creation order within the world (Update order).
  uint64_t creationIndex() const { return creationIndex_; }

 private:
  friend class World;
  friend class Object;
  friend class PhaseList;
  friend class TypeList;
  template <class, class>
  friend class Keyed;
  const TypeKey* typeKey_ = &kTypeKey<Component>;
  Object* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enabledNotified_ = false;  // OnEnable ran and OnDisable has not yet
  bool started_ = false;
  bool dying_ = false;
  bool keepsBaseUpdate_ = false;      // Update is the base's: not visited again
  bool keepsBaseLateUpdate_ = false;
  int32_t phaseSlot_[3] = {-1, -1, -1};  // place in the world's Start / Update / LateUpdate lists
  int32_t typeListSlot_ = -1;             // place in the world's list of its type (World::Enabled)
  uint64_t creationIndex_ = 0;
  uint32_t lifeGeneration_ = 0;
  std::map<std::string, std::function<void(Component&)>, std::less<>> calls_;
  std::shared_ptr<const void> lifeToken_;
};

// Gives a class its type key (set as each constructor runs, so the most derived one's stays).
// For a base class that is never created itself (LayoutGroup); others use Behaviour.
template <class Derived, class Base = Component>
class Keyed : public Base {
 public:
  using KeyedSelf = Derived;
  using KeyedBase = Base;
  Keyed() { this->typeKey_ = &kTypeKey<Derived>; }
  Keyed(const Keyed& other) : Base(other) { this->typeKey_ = &kTypeKey<Derived>; }
};

// CRTP helper that supplies the type key and Clone() by copy construction:
//   class Building : public engine::Behaviour<Building> { ... };
//   class GoldTruck : public engine::Behaviour<GoldTruck, FireTruck> { ... };
template <class Derived, class Base = Component>
class Behaviour : public Keyed<Derived, Base> {
 public:
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace engine
