#pragma once
// A walk node of the city's walk graphs: the nodes one may walk to next. The nodes of one walk area are the children
// of that area's object, and a node's index among its siblings is its node index. Officers, pedestrians and quest
// agents all pick their next node by the same wander rule.
#include <array>
#include <vector>

#include "platform/object.h"

namespace platform {
class Random;
}

class WonderNod : public platform::Component {
 public:
  std::vector<platform::Ref<platform::Object>> neighbours;
};

// The last walk nodes a walker chose, oldest first; at most kKept of them are remembered.
class WalkHistory {
 public:
  static constexpr int kKept = 4;
  // Adds the node and forgets the oldest once more than kKept are held.
  void Enqueue(platform::Object& node);
  bool Contains(const platform::Object& node) const;
  int size() const { return count_; }
  void Clear();

 private:
  std::array<platform::Ref<platform::Object>, kKept> nodes_;
  int count_ = 0;
};

// The wander rule: one of the neighbours of node `currentIndex` of `area`, drawn at random; a node among the last
// ones chosen is drawn again, at most kWanderPicks draws in all, and the last draw is taken whatever it is. The pick
// is remembered in `recent`. None when the node or its neighbours are missing.
constexpr int kWanderPicks = 5;
platform::Object* PickNextWonderNode(const platform::Transform& area, int currentIndex, WalkHistory& recent,
                                     platform::Random& random);
