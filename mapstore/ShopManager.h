#pragma once
// The store: its rows of gear, weapons, properties and bikes, and their purchase records.
#include <string>
#include <vector>

#include "platform/object.h"
#include "shell/Singleton.h"

class Property;

enum class GareItemtype { Tech = 0, Storage, Drawer };
// The list a precondition points into: gear, properties, or (any other value) weapons.
enum class ShopItemsType { ShopItem = 0, PropertyShopItem, WeaponShopItem };

// A row may be bought (or a mission's cash counted) only once the pointed row is bought.
struct ShopItemPreCondition {
  bool isRestricted = false;
  int preConditionIndex = 0;
  ShopItemsType preConditionType = ShopItemsType::ShopItem;
};

struct ShopItem {
  std::string itemName;
  std::string itemIcon;
  int itemPrice = 0;
  int storageCapacity = 0;
  std::string itemDescription;
  bool isBaughted = false;
  bool isOrdered = false;
  GareItemtype gareItemtype = GareItemtype::Tech;
};

struct WeaponShopItem {
  std::string itemName;
  int itemPrice = 0;
  int weaponIndex = 0;
  bool isBaughted = false;
  bool isOrdered = false;
};

struct PropertyShopItem {
  std::string itemName;
  int itemPrice = 0;
  bool isBaughted = false;
  platform::Ref<Property> property;
};

struct BikeShopItem {
  std::string bikeName;
  int bikePrice = 0;
  bool isBaughted = false;
};

class ShopManager : public Singleton<ShopManager> {
 public:
  static constexpr int kTabletRow = 8;
  static constexpr int kHideoutLaptopRow = 9;
  static constexpr int kDrawerRow = 14;

  std::vector<ShopItem> shopItems;
  std::vector<WeaponShopItem> weaponItems;
  std::vector<PropertyShopItem> properties;
  std::vector<BikeShopItem> bikeShopItems;

  // When the store first runs, a loaded game has already written its saved flags into the rows.
  void OnFirstRun() override;
  // What owning the bought rows means elsewhere: the tablet makes the phone open the tablet's dark-web screen, and
  // the bought bags give the bag and its size. A catalogue without bag rows leaves the bag as authored.
  void MakeActionOnbaughtedItems();
  // Records a gear row as bought with what follows from it; the tablet takes the HUD's tablet offer away at once.
  void BuyItemFromShop(int _itemIndex);
  // A loaded game's bought properties take their bought state (doors, staff, boards, map colours).
  void SettlePropertyDataAccordingToPriviousInfo();

  bool IsShopItemBaughted(int index) const {
    return index >= 0 && index < static_cast<int>(shopItems.size()) && shopItems[index].isBaughted;
  }
  // The price of the first weapon row of that weapon index; 0 when none has it.
  int WeaponPrice(int weaponIndex) const {
    for (const WeaponShopItem& w : weaponItems)
      if (w.weaponIndex == weaponIndex) return w.itemPrice;
    return 0;
  }
  // A weapon bought other than the first row and row 6, which the weapon HUD asks about on its own.
  bool isWeaponItemBaughted() const {
    for (std::size_t i = 1; i < weaponItems.size(); ++i)
      if (i != 6 && weaponItems[i].isBaughted) return true;
    return false;
  }
  bool IsWeaponItemRowBaughted(int i) const {
    return i >= 0 && i < static_cast<int>(weaponItems.size()) && weaponItems[i].isBaughted;
  }
  // The store row of the weapon in hand; kNoWeaponRow when none names its slot.
  static constexpr int kNoWeaponRow = 5000;
  int CurrentHoldedWeaponIndexInShop() const;
  bool IsWeaponBaughted(int i) const {
    return i >= 0 && i < static_cast<int>(weaponItems.size()) && weaponItems[i].isBaughted;
  }
  bool IsPropertyBaughted(int i) const {
    return i >= 0 && i < static_cast<int>(properties.size()) && properties[i].isBaughted;
  }
  // Met when not restricted, else when the pointed row is bought (a row the list lacks is not bought).
  bool IsItemRestrictionOff(const ShopItemPreCondition& c) const;
  // 0 when not restricted, else the pointed row's price, bought or not.
  int RestrictedItemPrice(const ShopItemPreCondition& c) const;
  bool isBikeBaughted(int i) const {
    return i >= 0 && i < static_cast<int>(bikeShopItems.size()) && bikeShopItems[i].isBaughted;
  }
};
