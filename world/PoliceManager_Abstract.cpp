/*
 * Looks up walk nodes for police pairs among the children of one parent object, which the
 * first-run step takes from the main police dispatcher by city number. With a city other than 1 or
 * 2, or without a dispatcher, the parent stays as it was, and while it is unset both lookups give
 * null.
 */
#include "world/PoliceManager_Abstract.h"

#include "platform/random.h"
#include "platform/scene.h"
#include "shell/GameManager.h"
#include "world/PoliceManager.h"

void PoliceManager_Abstract::OnFirstRun() {
  PoliceManager* police = PoliceManager::Instance();
  if (!police) return;
  int city = GameManager::Instance().CityIndex;
  if (city == 1) wonderPointParent = police->policeManWalkPointsParent;
  else if (city == 2) wonderPointParent = police->police2ManWalkPointsParent;
}

platform::Object* PoliceManager_Abstract::GetVlidWonderPoint(int policeGroupNumber) {
  if (policeGroupNumber < 0 || policeGroupNumber >= static_cast<int>(policeGroupInfo.size()) || !wonderPointParent)
    return nullptr;
  // A reference, not a copy, so the index stored below lands in the pair's own record.
  PoliceGroupInfo& pair = policeGroupInfo[policeGroupNumber];
  platform::Object* pick =
      PickNextWonderNode(wonderPointParent->transform(), pair.currentNodeIndex, pair.walkingObjects, engine().random());
  if (pick) pair.currentNodeIndex = pick->transform().GetSiblingIndex();
  return pick;
}

platform::Object* PoliceManager_Abstract::GetWonderPoint(int point) const {
  platform::Transform* t = wonderPointParent ? wonderPointParent->transform().ChildOrNull(point) : nullptr;
  return t ? &t->object() : nullptr;
}
