#pragma once
// The enabled components of one listed class (TypeKey::listed), kept in creation order as they
// are enabled and disabled, so the renderer and the UI read what they draw without scanning
// the world. World owns one per listed class (World::Enabled<T>).
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/creation_order.h"

namespace engine {

class TypeList {
 public:
  explicit TypeList(const TypeKey* key) : key_(key) {}
  const TypeKey* key() const { return key_; }

  void Add(Component* c) {
    if (c->typeListSlot_ != kNone) return;
    // Nobody may read the list for a long while (headless runs draw nothing): keep the
    // incoming entries from growing with every enable / disable meanwhile.
    if (incoming_.size() >= 64 && incomingHoles_ * 2 > incoming_.size()) CompactIncoming();
    c->typeListSlot_ = IncomingSlot(incoming_.size());
    incoming_.push_back(c);
  }
  void Remove(Component* c) {
    int32_t& slot = c->typeListSlot_;
    if (slot >= 0) {
      items_[static_cast<size_t>(slot)] = nullptr;
      ++holes_;
    } else if (slot != kNone) {
      incoming_[IncomingIndex(slot)] = nullptr;
      ++incomingHoles_;
    }
    slot = kNone;
  }
  // The listed components in creation order (no holes). Valid until the next Add or Remove.
  const std::vector<Component*>& Items() {
    if (!incoming_.empty() || holes_ > 0) Merge();
    return items_;
  }

 private:
  // A slot >= 0 is a place in items_; kNone is not listed; below that, a place in incoming_.
  static constexpr int32_t kNone = -1;
  static int32_t IncomingSlot(size_t index) { return -2 - static_cast<int32_t>(index); }
  static size_t IncomingIndex(int32_t slot) { return static_cast<size_t>(-2 - slot); }
  void CompactIncoming() {
    std::erase(incoming_, nullptr);
    incomingHoles_ = 0;
    for (size_t k = 0; k < incoming_.size(); ++k) incoming_[k]->typeListSlot_ = IncomingSlot(k);
  }
  void Merge() {
    MergeInCreationOrder(items_, incoming_, scratch_);
    incomingHoles_ = 0;
    holes_ = 0;
    for (size_t k = 0; k < items_.size(); ++k) items_[k]->typeListSlot_ = static_cast<int32_t>(k);
  }

  const TypeKey* key_;
  std::vector<Component*> items_;
  std::vector<Component*> incoming_;
  std::vector<Component*> scratch_;
  size_t holes_ = 0;
  size_t incomingHoles_ = 0;
};

// A list's components seen as T (the list holds only components of T's class or below).
template <class T>
class TypedView {
 public:
  explicit TypedView(const std::vector<Component*>& items) : items_(items) {}
  struct Iterator {
    std::vector<Component*>::const_iterator it;
    T* operator*() const { return static_cast<T*>(*it); }
    Iterator& operator++() {
      ++it;
      return *this;
    }
    bool operator!=(const Iterator& other) const { return it != other.it; }
    bool operator==(const Iterator& other) const { return it == other.it; }
  };
  Iterator begin() const { return {items_.begin()}; }
  Iterator end() const { return {items_.end()}; }
  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  T* operator[](size_t i) const { return static_cast<T*>(items_[i]); }

 private:
  const std::vector<Component*>& items_;
};

}  // namespace engine
