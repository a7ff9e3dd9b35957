#pragma once
// An item the player's use action takes: a gangster job's briefcase or drug bags (taken, hidden, the job's test
// run), its bomb (armed, untagged), or a drop of quest 4's agents.
#include <string>

#include "platform/object.h"

class Destroyable;

class Pickable : public platform::Component {
 public:
  bool isbomb = false;
  platform::Ref<Destroyable> bombObj;
  std::string pickupSound;

  void OnFirstRun() override;
  void PickUpItem();

  PLATFORM_METHODS(Pickable, platform::Component, {"PickUpItem", &Pickable::PickUpItem})
};
