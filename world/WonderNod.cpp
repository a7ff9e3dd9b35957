/*
 * Chooses a walker's next node by random draws checked against a short history, which each
 * successful pick then updates for the following call.
 */
#include "world/WonderNod.h"

#include "platform/random.h"

void WalkHistory::Enqueue(platform::Object& node) {
  // Enqueued first, then the oldest dropped once more than kKept are held.
  if (count_ == kKept) {
    // Shifting keeps the oldest at index 0: A B C D plus E becomes B C D E.
    for (int i = 1; i < count_; ++i) nodes_[i - 1] = nodes_[i];
    --count_;
  }
  nodes_[count_++] = &node;
}

bool WalkHistory::Contains(const platform::Object& node) const {
  for (int i = 0; i < count_; ++i)
    if (nodes_[i].get() == &node) return true;
  return false;
}

void WalkHistory::Clear() {
  for (auto& n : nodes_) n.reset();
  count_ = 0;
}

platform::Object* PickNextWonderNode(const platform::Transform& area, int currentIndex, WalkHistory& recent,
                                     platform::Random& random) {
  platform::Transform* current = area.ChildOrNull(currentIndex);
  const WonderNod* node = current ? current->object().GetComponent<WonderNod>() : nullptr;
  if (!node || node->neighbours.empty()) return nullptr;
  const int n = static_cast<int>(node->neighbours.size());
  platform::Object* pick = nullptr;
  for (int draw = 0; draw < kWanderPicks; ++draw) {
    pick = node->neighbours[random.Range(0, n)].get();
    // An empty neighbour also uses up a draw; if the fifth is empty, the result is null.
    if (pick && !recent.Contains(*pick)) break;
  }
  // A repeated pick is stored again, so duplicates can fill several slots.
  if (pick) recent.Enqueue(*pick);
  return pick;
}
