#pragma once
// ReferanceManager, city-world part: the districts, their NPC sets and the player body.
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
  // Child 0 the button that opens the bribe panel; child 1 the ring image, whose child 0 is the countdown text.
  ObjRef bribeTheCopButton;
  // The weapon models of the weapon search cut-scene: one child per store weapon row, in row order.
  ObjRef weaponObjectInPlayerHandParent;
  ObjRef weaponDropObjectParent;
};
