#include "mapstore/ShopManager.h"

#include <algorithm>

#include "shell/LevelManager.h"
#include "shell/MobileManager.h"
#include "trade/DrugsManager.h"
#include "trade/Property.h"
#include "world/WeaponManager.h"

void ShopManager::OnFirstRun() {
  MakeActionOnbaughtedItems();
  SettlePropertyDataAccordingToPriviousInfo();
  if (WeaponManager* weapons = WeaponManager::Instance()) weapons->ConfigureBaughtedWeapons();
}

void ShopManager::MakeActionOnbaughtedItems() {
  // Owned for good: nothing sets the phone back.
  if (IsShopItemBaughted(kTabletRow))
    if (MobileManager* phone = MobileManager::Instance()) phone->mobileCategory = MobileCategory::Ipad;

  bool anyBag = false, boughtBag = false;
  int largest = 0;
  for (const ShopItem& row : shopItems) {
    if (row.gareItemtype != GareItemtype::Storage) continue;
    anyBag = true;
    if (!row.isBaughted) continue;
    boughtBag = true;
    largest = std::max(largest, row.storageCapacity);
  }
  if (!anyBag) return;
  if (DrugsManager* dm = DrugsManager::Instance()) dm->maxBagCapecity = largest;
  if (LevelManager* lm = LevelManager::Instance()) lm->isPlayerHaveBag = boughtBag;
}

void ShopManager::SettlePropertyDataAccordingToPriviousInfo() {
  for (PropertyShopItem& row : properties)
    if (row.isBaughted && row.property) row.property->PropertyBaughted();
}

int ShopManager::CurrentHoldedWeaponIndexInShop() const {
  LevelManager* lm = LevelManager::Instance();
  if (!lm) return kNoWeaponRow;
  for (std::size_t i = 0; i < weaponItems.size(); ++i)
    if (weaponItems[i].weaponIndex == lm->selectedWeaponIndex) return static_cast<int>(i);
  return kNoWeaponRow;
}
