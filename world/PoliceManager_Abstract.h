#pragma once
// A second dispatcher that keeps a walk record per pair and can pick a pair's next walk node by the officers' rule.
// Nothing in play asks it for a node.
#include <deque>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "shell/Singleton.h"
#include "world/PoliceManager.h"
#include "world/WonderNod.h"

struct PoliceGroupInfo : PoliceCrimeRecord {
  std::vector<platform::Vector3> path;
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
