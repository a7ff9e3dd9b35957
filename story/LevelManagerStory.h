#pragma once
#include <vector>

#include "platform/object.h"
// LevelManager, missions and informer part.
class LevelManager;

class LevelManagerStory {
 public:
  int informarShouldComeAtlevel = 3;
  int informerMissedAtLevel = 0;
  bool isMissionFromHome = false;
  bool isIpadCallOpen = false;
  int missionCallCount = 0;

  // A mission call waits on the tablet; leaving the dark web rings it on the phone. The tablet's call view comes with
  // the missions.
  void OpenIpadForCall() { isIpadCallOpen = true; }

 protected:
  friend class LevelManager;
  // The methods of this part that are called by name.
  static std::vector<platform::MethodEntry<LevelManager>> NamedMethods();
  LevelManager& Whole();
  const LevelManager& Whole() const;
};
