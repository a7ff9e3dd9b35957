#pragma once
// ReferanceManager, city-world part: the districts, their NPC sets, the player body with its cameras, controls,
// weapons and bikes, the weapon HUD, the apartment, and the police's crime board and bribe button.
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/ui.h"

// One of the player's bikes: the rideable one and the parked look that stands in for it.
struct PlayerBike {
  platform::Ref<platform::Object> driveableBike;
  platform::Ref<platform::Object> nonDriveableBike;
};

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
  // The weapon models of the weapon search cut-scene: one child per store weapon row, in row order.
  ObjRef weaponObjectInPlayerHandParent, weaponDropObjectParent;

  // ---- cameras and bikes
  ObjRef PlayerWeaponCamera, CharacterCamera;
  ObjRef bikeControles;                 // the bike HUD
  ObjRef bikeCamera;                    // the follow camera of the ridden bike
  std::vector<PlayerBike> playerBikes;  // one per store bike row, same index

  // ---- the apartment
  ObjRef playerRoomDoor, stairsBlocked;
  ObjRef playerHouseInterior;  // shown while the player is in the apartment house

  // ---- touch controls, stamina and the skills' percentage; the action button's pick-up and climb icons
  ObjRef joystick, touchPad, zoomButton;
  ObjRef playerStamina;
  ObjRef skillPercentageText;
  std::string pickupHandIcon, pickupClimbIcon;

  // ---- police: the crime board overlay (a button) with its page pictures, and the bribe button (child 0 the
  // button, child 1 the countdown ring whose child 0 is the countdown text)
  ObjRef crimeInfoPageParent, bribeTheCopButton;
  std::vector<platform::Sprite> infoPages;
};
