/*
 * Brings the weapon slots of the player's body in line with what the shop has sold, and tells the
 * level manager when a switch has ended. The body is looked up anew on each call, and without one
 * the methods change nothing. The first run installs the switch callback, so switches that end
 * before it go unreported.
 */
#include "world/WeaponManager.h"

#include "mapstore/ShopManager.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"

platform::FirstPersonBody* WeaponManager::Body() const {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs || !refs->FirstPersonPlayer) return nullptr;
  return refs->FirstPersonPlayer->GetComponent<platform::FirstPersonBody>();
}

void WeaponManager::OnFirstRun() {
  platform::FirstPersonBody* body = Body();
  if (!body) return;
  if (body->weapons.slotCount() > 0) body->weapons.SetOwned(0, true);
  body->weapons.onSwitchEnded = [](int slot) {
    LevelManager* lm = LevelManager::Instance();
    if (!lm) return;
    // Slot 0 is empty hands, so slot 2 gives true and index 2. Both values are set before
    // WeaponChanged runs, so it finds the new ones.
    lm->isPlayerHoldWeapon = slot > 0;
    lm->selectedWeaponIndex = slot;
    lm->WeaponChanged();
  };
}

void WeaponManager::ConfigureBaughtedWeapons() {
  ShopManager* shop = ShopManager::Instance();
  platform::FirstPersonBody* body = Body();
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!shop || !body) return;
  platform::WeaponSet& set = body->weapons;
  platform::Transform* rows = nullptr;
  if (refs && refs->weaponPnel && refs->weaponPnel->transform().childCount() > 0)
    rows = &refs->weaponPnel->transform().GetChild(0);
  for (std::size_t i = 0; i < shop->weaponItems.size(); ++i) {
    const WeaponShopItem& item = shop->weaponItems[i];
    // A row naming a slot the body does not have is skipped: nothing can be owned there.
    if (item.weaponIndex >= 0 && item.weaponIndex < set.slotCount()) {
      // Ownership is written for unsold items too, so an item with slot 0 could clear the empty
      // hands; that is why slot 0 is set again after the loop.
      set.SetOwned(item.weaponIndex, item.isBaughted);
      set.SetAmmo(item.weaponIndex, kAmmunition);
    }
    // Panel row 0 stands for empty hands, so shop item 0 shows or hides row 1. Items past the last
    // row are passed over.
    if (rows && static_cast<int>(i) + 1 < rows->childCount())
      rows->GetChild(static_cast<int>(i) + 1).object().SetActive(item.isBaughted);
  }
  // Empty hands are always at hand.
  if (set.slotCount() > 0) set.SetOwned(0, true);
  if (refs && refs->weaponButtonl)
    refs->weaponButtonl->SetActive(shop->isWeaponItemBaughted() || shop->IsWeaponBaughted(ShopManager::kWeaponSetRow));
}

void WeaponManager::SelectWeapon(int _weaponIndex) {
  platform::FirstPersonBody* body = Body();
  // Choosing the slot already in hand starts no new switch.
  if (!body || body->weapons.currentSlot() == _weaponIndex) return;
  body->weapons.SwitchTo(_weaponIndex);
}
