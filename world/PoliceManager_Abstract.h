#pragma once
// A second dispatcher that keeps a walk record per pair and can pick a pair's next walk node by the officers' rule.
// Nothing in play asks it for a node.
#include <deque>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "shell/Singleton.h"
#include "world/WonderNod.h"

struct PoliceGroupInfo {
  std::vector<platform::Ref<platform::Object>> PoliceMan;
  std::vector<platform::Vector3> path;
  platform::Vector3 currentCrimePosition{};
  platform::Ref<platform::Object> currentCeckingPerson;
  int currentNodeIndex = 0;
  bool isCrimePointChecked = false;
  float lastSearchTime = 0;
  bool isPlayerDoneACrime = false;
  platform::Vector3 checkedPlayerCrimePoint{};
  bool isCrimeAreaChecked = false;
  float nextPlaceVisitTime = 0;
  // The pair's recently visited nodes.
  WalkHistory walkingObjects;
};

class PoliceManager_Abstract : public Singleton<PoliceManager_Abstract> {
 public:
  std::vector<PoliceGroupInfo> policeGroupInfo;
  platform::Ref<platform::Object> wonderPointParent;
  std::deque<platform::Ref<platform::Object>> walkingObjects;

  // Takes the walk points of the current district from the police dispatcher.
  void OnFirstRun() override;
  // The pair's next node by the wander rule; its index is kept in the pair's record. None without a record or node.
  platform::Object* GetVlidWonderPoint(int policeGroupNumber);
  platform::Object* GetWonderPoint(int point) const;
  void CalculatePath(int) {}
};
