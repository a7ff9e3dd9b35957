#pragma once
// ReferanceManager, missions part.
#include <vector>

#include "story/Mission.h"

class ReferanceManagerStory {
 public:
  std::vector<Mission> missionIngredients;
};
