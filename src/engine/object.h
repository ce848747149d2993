#pragma once
// A scene object: a named node with an active flag, a transform, ordered children and
// components. Objects are created, cloned and destroyed only through World.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class Canvas;
class RectTransform;


class Object {
 public:
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  World* world() const { return world_; }

  // ---- activity ----
  bool activeSelf() const { return activeSelf_; }
  // Active itself and every ancestor active.
  bool activeInHierarchy() const;
  // Fires Awake / OnEnable / OnDisable across the subtree for the components whose state
  // changes; deactivating also stops the subtree's routines.
  void SetActive(bool active);
  bool isDying() const { return dying_; }

  // ---- hierarchy ----
  Object* parent() const;  // nullptr for top-level objects (the world root is hidden)
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Object* Child(int index) const;  // nullptr when out of range
  // "A/B/C" relative to this object; each step takes the first child of that name (active
  // or not). An empty path is this object. nullptr when any step is missing.
  Object* Find(std::string_view path) const;
  // Names from the top-level object down to this one, joined by '/'.
  std::string Path() const;
  // Moves this object under newParent (nullptr: top level), as the last child. With
  // keepWorldPose the world position and rotation stay; otherwise the local values do.
  void SetParent(Object* newParent, bool keepWorldPose = true);
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  bool IsChildOf(const Object* ancestor) const;  // true for the object itself too

  // ---- transform ----
  // Local values are set through the setters, which mark the world values of the object and
  // everything under it stale; the world values are then made again on their next read, once,
  // from the parent's (themselves kept the same way). A read of a value that nothing up the
  // chain changed is a load.
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void SetLocalPosition(Vec3 local);
  void SetLocalRotation(Quat local);
  void SetLocalScale(Vec3 local);
  Vec3 position() const;
  void SetPosition(Vec3 world);
  Quat rotation() const;
  void SetRotation(Quat world);
  // The scale in world space, ignoring any skew that rotated parents would add.
  Vec3 lossyScale() const;
  Vec3 forward() const { return rotation() * Vec3::Forward(); }
  Vec3 right() const { return rotation() * Vec3::Right(); }
  Vec3 up() const { return rotation() * Vec3::Up(); }
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  void LookAt(Vec3 worldTarget, Vec3 up = Vec3::Up());

  // ---- components ----
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    AddComponent(std::move(owned));
    return raw;
  }
  Component* AddComponent(std::unique_ptr<Component> component);
  // By registered type name (registry.h); nullptr and an error logged when unknown.
  Component* AddComponent(std::string_view typeName);

  // By type key (component.h): a comparison per component, no runtime type lookups.
  template <class T>
  T* GetComponent() const {
    static_assert(KeyedComponent<T>, "T needs a type key: derive it from engine::Behaviour<T> or engine::Keyed<T>");
    const TypeKey* kind = &kTypeKey<T>;
    for (const auto& c : components_)
      if (IsKind(c->typeKey_, kind)) return static_cast<T*>(c.get());
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_)
      if (T* t = c->template As<T>()) found.push_back(t);
    return found;
  }
  // This object first, then the children depth first. Inactive objects are skipped unless
  // includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive);
    return found;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Object* o = this; o != nullptr; o = o->parent())
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  Component* ComponentAt(int index) const;
  // The object's first Canvas and RectTransform, or nullptr: kept as components come and go,
  // so placing and hit-testing UI needs no type lookups.
  Canvas* canvas() const { return canvas_; }
  RectTransform* rectTransform() const { return rectTransform_; }
  // Whether a component of the object is one of these UI parts (UiPart bits).
  bool HasUiPart(uint32_t parts) const { return (uiParts_ & parts) != 0; }
  // Whether the object or one below it may hold one of these parts: set as parts are added
  // or subtrees moved in, never cleared, so a pass may skip a subtree without the bit.
  bool SubtreeMayHoldUiPart(uint32_t parts) const { return (subtreeUiParts_ & parts) != 0; }

  const std::shared_ptr<const void>& lifeToken() const { return lifeToken_; }
  // Counts the times the object went back into a pool (World::Retire); Weak compares it.
  uint32_t lifeGeneration() const { return lifeGeneration_; }

  // The object's UI placement as last made (ui.cpp), in canvas units with the scale it
  // carries, and the stamp it was made at.
  struct UiPlacement {
    UiStamp stamp;
    Rect rect;
    Vec2 scale{1, 1};
    float pixelsPerUnit = 1;
  };
  UiPlacement& uiPlacement() const { return uiPlacement_; }

 private:
  friend class World;
  Object(World* world, std::string name);

  template <class T>
  void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : components_)
      if (T* t = c->template As<T>()) found.push_back(t);
    for (const auto& child : children_) child->CollectInChildren(found, includeInactive);
  }

  // The world values as last made; stale once this object's local values or anything above
  // it changed. A stale object has only stale objects below it (a value is made from its
  // parent's, made first), so marking a subtree stale stops where it finds one already stale.
  struct WorldCache {
    bool valid = false;
    Vec3 position, lossyScale;
    Quat rotation;
  };
  const WorldCache& Cached() const;
  void MarkWorldStale();
  void LocalChanged();

  World* world_;
  std::string name_;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_ = Vec3::One();
  mutable WorldCache cache_;
  mutable UiPlacement uiPlacement_;
  bool activeSelf_ = true;
  bool dying_ = false;
  Object* parent_ = nullptr;  // the world root for top-level objects
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Canvas* canvas_ = nullptr;
  RectTransform* rectTransform_ = nullptr;
  uint32_t uiParts_ = 0;
  uint32_t subtreeUiParts_ = 0;
  void NoteSubtreeUiParts(uint32_t parts) {
    for (Object* o = this; o != nullptr && (o->subtreeUiParts_ & parts) != parts; o = o->parent_) o->subtreeUiParts_ |= parts;
  }
  std::shared_ptr<const void> lifeToken_;
  uint32_t lifeGeneration_ = 0;
};

template <class T>
T* Component::GetComponent() const {
  return object_ ? object_->GetComponent<T>() : nullptr;
}

}  // namespace engine
