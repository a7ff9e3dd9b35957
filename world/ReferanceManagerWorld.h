#pragma once
// ReferanceManager, city-world part: the districts, their NPC sets, the player body, and what the police searches
// and the bribe show.
#include <vector>

#include "platform/object.h"

class ReferanceManagerWorld {
 public:
  using ObjRef = platform::Ref<platform::Object>;

  ObjRef Environment;
  ObjRef Patch_1;
  ObjRef Patch_2;
  std::vector<ObjRef> EasternNPCs;
  std::vector<ObjRef> WesternNPCs;
  ObjRef FirstPersonPlayer;

  // ---- police searches and the bribe
  // The weapon models of the weapon search cut-scene: one child per store weapon row, in row order.
  ObjRef weaponObjectInPlayerHandParent;
  ObjRef weaponDropObjectParent;
  // Child 0 the button, child 1 the countdown ring whose child 0 is the countdown text.
  ObjRef bribeTheCopButton;
};
