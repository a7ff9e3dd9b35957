#pragma once
// The player's weapons: the kit's weapon set switched by slot.
#include "platform/fps_body.h"
#include "shell/ReferanceManager.h"
#include "shell/Singleton.h"

class WeaponManager : public Singleton<WeaponManager> {
 public:
  // Asks the kit to switch to the slot unless it is the current one; slot 0 is empty hands.
  static void SelectWeapon(int _weaponIndex) {
    ReferanceManager* refs = ReferanceManager::Instance();
    auto* body = refs && refs->FirstPersonPlayer ? refs->FirstPersonPlayer->GetComponent<platform::FirstPersonBody>()
                                                 : nullptr;
    if (!body || body->weapons.currentSlot() == _weaponIndex) return;
    if (_weaponIndex >= 0 && _weaponIndex < body->weapons.slotCount()) body->weapons.SwitchTo(_weaponIndex);
  }
};
