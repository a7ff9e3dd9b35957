#pragma once
// A guard or boss of a gangster job as the NPC kit runs it: which side it fights for, what it aims at, the patrol
// group it walks, and its death, which counts toward the running job.
#include <functional>

#include "platform/object.h"

class GangsterNpc : public platform::Component {
 public:
  int faction = 0;  // the kit's numbers: 0 hostile to the player, 1 left alone
  platform::Ref<platform::Object> currentTarget;
  platform::Ref<platform::Object> patrolGroup;
  bool dead = false;

  void ClearTarget() { currentTarget = {}; }
  // Shot down: dies once, tells the job and leaves the map.
  void Die();

  void OnCreated() override { object().tag = "Flesh"; }
};
