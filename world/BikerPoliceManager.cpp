/*
 * Rebuilds the flat list of wander points from a biker set's direct children, skipping a child
 * without a bike or a bike without a loop; a null set just leaves the list empty.
 */
#include "world/BikerPoliceManager.h"

#include "world/BikerPoliceBehaviour.h"

void BikerPoliceManager::SetBikerPoliceWonderPoints(platform::Object* _OBJ) {
  BikerPoliceWonderPoint.clear();
  if (!_OBJ) return;
  platform::Transform& set = _OBJ->transform();
  for (int i = 0; i < set.childCount(); ++i) {
    auto* bike = set.GetChild(i).object().GetComponent<BikerPoliceBehaviour>();
    platform::Object* loop = bike ? bike->wanderPointParent.get() : nullptr;
    if (!loop) continue;
    for (int p = 0; p < loop->transform().childCount(); ++p)
      BikerPoliceWonderPoint.emplace_back(&loop->transform().GetChild(p).object());
  }
}
