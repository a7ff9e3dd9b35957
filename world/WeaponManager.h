#pragma once
// The player's weapons: which of the body's weapon slots the store's bought rows own, and which slot is in hand.
// Slot 0 is empty hands.
#include "platform/fps_body.h"
#include "shell/Singleton.h"

class WeaponManager : public Singleton<WeaponManager> {
 public:
  // Ammunition a bought weapon is given: the game never runs a gun dry.
  static constexpr int kAmmunition = 999;

  // Gives the body the weapons of the bought store rows and shows their rows and the HUD weapon button.
  void ConfigureBaughtedWeapons();
  // Asks the body to switch to the slot unless it is already in hand.
  void SelectWeapon(int _weaponIndex);
  // Empty hands.
  void HideWeapon() { SelectWeapon(0); }

  // Connects the body's weapon switch to the game: the end of every switch updates the weapon in hand.
  void OnFirstRun() override;

 private:
  platform::FirstPersonBody* Body() const;
};
