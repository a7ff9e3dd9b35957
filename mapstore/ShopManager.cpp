#include "mapstore/ShopManager.h"

#include <algorithm>

#include "shell/LevelManager.h"
#include "shell/MobileManager.h"
#include "shell/ReferanceManager.h"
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

void ShopManager::BuyItemFromShop(int _itemIndex) {
  if (_itemIndex < 0 || _itemIndex >= static_cast<int>(shopItems.size())) return;
  shopItems[static_cast<std::size_t>(_itemIndex)].isBaughted = true;
  MakeActionOnbaughtedItems();
  if (_itemIndex == kTabletRow)
    if (ReferanceManager* refs = ReferanceManager::Instance())
      if (platform::Transform* offer = refs->HudRVParent ? refs->HudRVParent->transform().ChildOrNull(1) : nullptr)
        offer->object().SetActive(false);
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

namespace {
template <class Rows>
const typename Rows::value_type* RowAt(const Rows& rows, int i) {
  return i >= 0 && i < static_cast<int>(rows.size()) ? &rows[i] : nullptr;
}
}  // namespace

bool ShopManager::IsItemRestrictionOff(const ShopItemPreCondition& c) const {
  if (!c.isRestricted) return true;
  switch (c.preConditionType) {
    case ShopItemsType::ShopItem:
      return IsShopItemBaughted(c.preConditionIndex);
    case ShopItemsType::PropertyShopItem:
      return IsPropertyBaughted(c.preConditionIndex);
    default:
      return IsWeaponBaughted(c.preConditionIndex);
  }
}

int ShopManager::RestrictedItemPrice(const ShopItemPreCondition& c) const {
  if (!c.isRestricted) return 0;
  switch (c.preConditionType) {
    case ShopItemsType::ShopItem: {
      const ShopItem* row = RowAt(shopItems, c.preConditionIndex);
      return row ? row->itemPrice : 0;
    }
    case ShopItemsType::PropertyShopItem: {
      const PropertyShopItem* row = RowAt(properties, c.preConditionIndex);
      return row ? row->itemPrice : 0;
    }
    default: {
      const WeaponShopItem* row = RowAt(weaponItems, c.preConditionIndex);
      return row ? row->itemPrice : 0;
    }
  }
}
