/*
 * Implements a scene node: its place in the tree, its active flag, its transform and its component
 * list. Children are owned by their parent's list, and top-level objects hang from a root held by
 * the world, which parent() hides while parent_ still reaches it. Only local transform values are
 * authoritative; world values are rebuilt through the parent chain on demand and kept until a
 * local change or a move marks them stale. Changes to activity, parentage or components are
 * applied here first and then passed to the world, so it works on the finished state.
 */
#include "engine/object.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/registry.h"
#include "engine/world.h"

namespace engine {

Object::Object(World* world, std::string name)
    : world_(world), name_(std::move(name)), lifeToken_(std::make_shared<int>(0)) {}

Object::~Object() = default;

bool Object::activeInHierarchy() const {
  for (const Object* o = this; o != nullptr; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void Object::SetActive(bool active) {
  // Compares this object's own flag, not activeInHierarchy(), so switching an object under an
  // inactive parent is still recorded.
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  world_->NoteSceneChange();
  world_->RefreshTree(this);
}

Object* Object::parent() const {
  return parent_ == world_->root() ? nullptr : parent_;
}

Object* Object::Child(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[index].get();
}

Object* Object::Find(std::string_view path) const {
  const Object* current = this;
  while (!path.empty() && current != nullptr) {
    size_t slash = path.find('/');
    std::string_view step = path.substr(0, slash);
    // For "A//B" the steps are "A", "" and "B"; the empty one leaves current where it is. There is
    // no backtracking: if the first "A" lacks a "B", a later sibling also named "A" is not tried.
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (step.empty()) continue;  // tolerate "A//B" and a leading or trailing '/'
    const Object* next = nullptr;
    for (const auto& child : current->children_)
      if (child->name_ == step) {
        next = child.get();
        break;
      }
    current = next;
  }
  return const_cast<Object*>(current);
}

std::string Object::Path() const {
  std::string path = name_;
  for (const Object* o = parent(); o != nullptr; o = o->parent()) path = o->name_ + "/" + path;
  return path;
}

bool Object::IsChildOf(const Object* ancestor) const {
  for (const Object* o = this; o != nullptr; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

void Object::SetParent(Object* newParent, bool keepWorldPose) {
  if (newParent == nullptr) newParent = world_->root();
  // The same parent keeps its sibling order, and an object without a parent, such as the root,
  // cannot be moved.
  if (newParent == parent_ || parent_ == nullptr) return;
  // A parent owns its children, so moving under a descendant would form an ownership cycle cut off
  // from the root.
  if (newParent->IsChildOf(this)) {
    Log::Error("cannot move " + Path() + " under its own descendant " + newParent->Path());
    return;
  }
  // Read while the old parent chain is still in place; after the move the same local values would
  // give a different pose.
  Vec3 worldPosition = position();
  Quat worldRotation = rotation();
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == this; });
  // Ownership leaves the slot before the erase, which would otherwise destroy this object.
  std::unique_ptr<Object> self = std::move(*it);
  siblings.erase(it);
  parent_ = newParent;
  newParent->children_.push_back(std::move(self));
  // Needed even when the pose is kept, because the local setters return early on an equal value
  // and would then leave the old world values marked valid.
  MarkWorldStale();
  if (subtreeUiParts_ != 0) newParent->NoteSubtreeUiParts(subtreeUiParts_);
  // Scale is not compensated: localScale stays, so lossyScale may change with the new parent.
  if (keepWorldPose) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
  }
  world_->RefreshTree(this);
}

int Object::SiblingIndex() const {
  if (parent_ == nullptr) return 0;
  const auto& siblings = parent_->children_;
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this) return static_cast<int>(i);
  return -1;
}

void Object::SetSiblingIndex(int index) {
  if (parent_ == nullptr) return;
  auto& siblings = parent_->children_;
  int from = SiblingIndex();
  // The index is the final position, counted after removal. With A, B, C, D, moving A to 2 leaves
  // B, C, D and inserts to give B, C, A, D; an index of 99 clamps to 3, the end of the shortened
  // list.
  index = Clamp(index, 0, static_cast<int>(siblings.size()) - 1);
  std::unique_ptr<Object> self = std::move(siblings[from]);
  siblings.erase(siblings.begin() + from);
  siblings.insert(siblings.begin() + index, std::move(self));
  world_->NoteSceneChange();
}

void Object::SetAsLastSibling() {
  if (parent_ != nullptr) SetSiblingIndex(static_cast<int>(parent_->children_.size()) - 1);
}
void Object::SetAsFirstSibling() { SetSiblingIndex(0); }

// ---- transform ----

void Object::MarkWorldStale() {
  if (!cache_.valid) return;  // everything below is stale already
  cache_.valid = false;
  for (auto& child : children_) child->MarkWorldStale();
}

void Object::LocalChanged() {
  MarkWorldStale();
}

void Object::SetLocalPosition(Vec3 local) {
  if (local == localPosition_) return;
  localPosition_ = local;
  LocalChanged();
}

void Object::SetLocalRotation(Quat local) {
  if (local == localRotation_) return;
  localRotation_ = local;
  LocalChanged();
}

void Object::SetLocalScale(Vec3 local) {
  if (local == localScale_) return;
  localScale_ = local;
  LocalChanged();
  if (rectTransform_ != nullptr) world_->NoteUiChange();  // a UI rectangle scales with it
}

const Object::WorldCache& Object::Cached() const {
  WorldCache& c = cache_;
  if (c.valid) return c;
  // Brings every ancestor up to date first, which keeps the rule that a valid object has no stale
  // one above it; MarkWorldStale relies on that to stop early.
  const WorldCache* up = parent_ != nullptr ? &parent_->Cached() : nullptr;
  // The same arithmetic as walking the chain, so a kept value equals a fresh one exactly.
  c.position = parent_ == nullptr ? localPosition_ : parent_->TransformPoint(localPosition_);
  c.rotation = up == nullptr ? localRotation_ : up->rotation * localRotation_;
  c.lossyScale = up == nullptr ? localScale_ : Scale(up->lossyScale, localScale_);
  c.valid = true;
  return c;
}

Vec3 Object::position() const { return Cached().position; }

void Object::SetPosition(Vec3 world) {
  // The world point is expressed in the parent's space, since this object's own rotation and scale
  // do not affect where it sits.
  SetLocalPosition(parent_ == nullptr ? world : parent_->InverseTransformPoint(world));
}

Quat Object::rotation() const { return Cached().rotation; }

void Object::SetRotation(Quat world) {
  // Solves world = parent * local for local. Inverse() only negates x, y and z, which is right for
  // unit quaternions alone, so the result is normalised to keep rounding from building up.
  SetLocalRotation(parent_ == nullptr ? world : Normalized(parent_->rotation().Inverse() * world));
}

Vec3 Object::lossyScale() const { return Cached().lossyScale; }

namespace {
// A level that neither turns nor scales (most containers) only moves: skipping the rotation
// and the scale there gives the same numbers, for less work on every walker's step.
bool Plain(const Quat& rotation, const Vec3& scale) {
  return rotation.x == 0 && rotation.y == 0 && rotation.z == 0 && rotation.w == 1 && scale == Vec3::One();
}
}  // namespace

Vec3 Object::TransformPoint(Vec3 local) const {
  // Scale, then rotation, then offset, repeated up to the root. Unrotated at (1, 0, 0) with scale
  // 2, the point (3, 0, 0) becomes 1 + 2 * 3 = 7 on x in the parent's space.
  Vec3 p = Plain(localRotation_, localScale_) ? localPosition_ + local
                                              : localPosition_ + localRotation_ * Scale(localScale_, local);
  return parent_ == nullptr ? p : parent_->TransformPoint(p);
}

Vec3 Object::InverseTransformPoint(Vec3 world) const {
  // Undoes the outermost level first, then this one in reverse order: offset, rotation, scale. The
  // 7 above returns as (7 - 1) / 2 = 3.
  Vec3 p = parent_ == nullptr ? world : parent_->InverseTransformPoint(world);
  if (Plain(localRotation_, localScale_)) return p - localPosition_;
  Vec3 unrotated = localRotation_.Inverse() * (p - localPosition_);
  // An axis scaled to zero has lost its coordinate, so it yields 0 rather than infinity or NaN.
  auto divide = [](float v, float s) { return s == 0 ? 0 : v / s; };
  return {divide(unrotated.x, localScale_.x), divide(unrotated.y, localScale_.y), divide(unrotated.z, localScale_.z)};
}

void Object::LookAt(Vec3 worldTarget, Vec3 up) {
  Vec3 direction = worldTarget - position();
  // A target at the object's own position gives no direction, so the current rotation is kept.
  if (Length(direction) < 1e-6f) return;
  SetRotation(LookRotation(direction, up));
}

// ---- components ----

Component* Object::AddComponent(std::unique_ptr<Component> component) {
  // The raw pointer is taken before ownership moves into the list, and the world attaches the
  // component once it is stored. The component must not be null, as lookups dereference every
  // entry.
  Component* raw = component.get();
  components_.push_back(std::move(component));
  world_->AttachComponent(this, raw);
  return raw;
}

Component* Object::AddComponent(std::string_view typeName) {
  auto component = ComponentRegistry::Create(typeName);
  if (!component) {
    Log::Error("unknown component type '" + std::string(typeName) + "' for " + Path());
    return nullptr;
  }
  return AddComponent(std::move(component));
}

Component* Object::ComponentAt(int index) const {
  if (index < 0 || index >= ComponentCount()) return nullptr;
  return components_[index].get();
}

}  // namespace engine
