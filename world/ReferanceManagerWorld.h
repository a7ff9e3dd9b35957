#pragma once
// ReferanceManager, city-world part: the districts, their NPC sets, the player body, the weapon HUD, and what the
// police searches and the bribe show.
#include <string>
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

  // ---- weapons
  ObjRef fpsWeapons;    // the body's weapon objects, in slot order
  ObjRef weaponPnel;    // its first child holds the rows: 0 empty hands, i + 1 the store's weapon i
  ObjRef weaponButtonl;  // the HUD button that opens the panel
  std::vector<std::string> weaponSelection;  // row sprites: [0] not selected, [1] selected
  ObjRef actionButton;  // the HUD action button: a virtual input button with an image
  std::string actionButtonIcon;
  std::string actionShootIcon;
  ObjRef playerHealth;  // the HUD health bar, shown with a weapon in hand

  // ---- police searches and the bribe
  // The weapon models of the weapon search cut-scene: one child per store weapon row, in row order.
  ObjRef weaponObjectInPlayerHandParent;
  ObjRef weaponDropObjectParent;
  // Child 0 the button, child 1 the countdown ring whose child 0 is the countdown text.
  ObjRef bribeTheCopButton;
};
