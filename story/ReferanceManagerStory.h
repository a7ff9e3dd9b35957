#pragma once
// ReferanceManager, missions part.
#include <vector>

#include "platform/object.h"
#include "story/Mission.h"

class ReferanceManagerStory {
 public:
  std::vector<Mission> missionIngredients;
  // The tutorial's pointing hints; the tutorial fills it with its own screens.
  platform::Ref<platform::Object> tutorialClicksParent;
};
