#pragma once
// The components that take part in one step of the frame (Start, Update or LateUpdate), kept
// in creation order as they become eligible and stop being so, so a step visits only those
// and never scans the whole world. World owns three of them (world.cpp).
//
// A step visits, in creation order, every listed component created before the step began
// that is eligible when its turn comes, exactly as a pass over all components would: one
// that becomes eligible during the step is visited in it if its turn is still to come (its
// creation index lies past the one being visited), else in the next frame.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/creation_order.h"

namespace engine {

class PhaseList {
 public:
  explicit PhaseList(int phase) : phase_(phase) {}

  // Lists the component (no effect when it is listed already).
  void Add(Component* c) {
    int32_t& slot = c->phaseSlot_[phase_];
    if (slot != kNone) return;
    slot = kIncoming;
    incoming_.push_back(c);
  }
  // Unlists it (no effect when it is not listed).
  void Remove(Component* c) {
    int32_t& slot = c->phaseSlot_[phase_];
    if (slot >= 0) {
      items_[static_cast<size_t>(slot)] = nullptr;
      ++holes_;
    } else if (slot == kIncoming) {
      std::replace(incoming_.begin(), incoming_.end(), c, static_cast<Component*>(nullptr));
    }
    slot = kNone;
  }
  size_t size() const { return items_.size() - holes_ + incoming_.size(); }

  // Visits the listed components created before `limit` (a creation index) for which
  // eligible(c) holds when their turn comes.
  template <class Eligible, class Visit>
  void Run(uint64_t limit, Eligible eligible, Visit visit) {
    Merge();
    size_t i = 0, j = 0, sorted = 0;
    uint64_t cursor = 0;
    for (;;) {
      if (incoming_.size() != sorted) {
        // Listed during this step: those whose turn is still to come join in order.
        std::sort(incoming_.begin() + static_cast<long>(j), incoming_.end(), ByCreation);
        sorted = incoming_.size();
      }
      while (i < items_.size() && items_[i] == nullptr) ++i;
      while (j < incoming_.size() && (incoming_[j] == nullptr || incoming_[j]->creationIndex_ <= cursor)) ++j;
      Component* a = i < items_.size() ? items_[i] : nullptr;
      Component* b = j < incoming_.size() && incoming_[j]->creationIndex_ < limit ? incoming_[j] : nullptr;
      Component* c = nullptr;
      if (a != nullptr && (b == nullptr || a->creationIndex_ < b->creationIndex_)) {
        c = a;
        ++i;
      } else if (b != nullptr) {
        c = b;
        ++j;
      } else {
        break;
      }
      cursor = c->creationIndex_;
      if (eligible(c)) visit(c);
    }
  }

 private:
  static constexpr int32_t kNone = -1, kIncoming = -2;
  static bool ByCreation(const Component* a, const Component* b) {
    // Unlisted entries (nullptr) sort last.
    if (a == nullptr || b == nullptr) return b == nullptr && a != nullptr;
    return a->creationIndex_ < b->creationIndex_;
  }
  // Folds the incoming entries into the list and closes its holes. Reuses its buffers, so a
  // steady frame allocates nothing.
  void Merge() {
    if (incoming_.empty() && holes_ == 0) return;
    MergeInCreationOrder(items_, incoming_, scratch_);
    holes_ = 0;
    for (size_t k = 0; k < items_.size(); ++k) items_[k]->phaseSlot_[phase_] = static_cast<int32_t>(k);
  }

  int phase_;
  std::vector<Component*> items_;     // creation order; unlisted entries are nullptr
  std::vector<Component*> incoming_;  // listed since the last merge
  std::vector<Component*> scratch_;
  size_t holes_ = 0;
};

}  // namespace engine
