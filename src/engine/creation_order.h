#pragma once
// The merge the frame's phase lists and the per-class lists share: both keep components in
// creation order and take newcomers in batches.
#include <algorithm>
#include <vector>

#include "engine/component.h"

namespace engine {

// Folds `incoming` (any order; nullptr for entries gone meanwhile) into `items` (creation
// order; nullptr for holes) and closes the holes; `incoming` ends empty. `scratch` is reused,
// so a steady frame allocates nothing. The caller renumbers its slots afterwards.
inline void MergeInCreationOrder(std::vector<Component*>& items, std::vector<Component*>& incoming,
                                 std::vector<Component*>& scratch) {
  std::erase(incoming, nullptr);
  std::sort(incoming.begin(), incoming.end(),
            [](const Component* a, const Component* b) { return a->creationIndex() < b->creationIndex(); });
  scratch.clear();
  size_t i = 0, j = 0;
  for (;;) {
    while (i < items.size() && items[i] == nullptr) ++i;
    const bool haveA = i < items.size(), haveB = j < incoming.size();
    if (!haveA && !haveB) break;
    if (haveA && (!haveB || items[i]->creationIndex() < incoming[j]->creationIndex()))
      scratch.push_back(items[i++]);
    else
      scratch.push_back(incoming[j++]);
  }
  items.swap(scratch);
  incoming.clear();
}

}  // namespace engine
