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
};
