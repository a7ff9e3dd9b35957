#pragma once
// The store's catalogue: its rows of gear, properties, weapons and bikes, their bought and ordered flags, the
// purchase records and the ownership questions the rest of the game asks. It never touches the wallet: the store's
// tabs and the rewards charge first and then record the purchase here.
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/ui.h"
#include "shell/Singleton.h"
#include "shell/BasicTransformData.h"

class Property;

// The gear sub-tab that lists a row.
enum class GareItemtype { Tech = 0, Storage, HardStorage };
// The list a precondition points into.
enum class ShopItemsType { ShopItem = 0, PropertyShopItem, WeaponShopItem };

// A row may be bought only once the row it points at is bought.
struct ShopItemPreCondition {
  bool isRestricted = false;
  int preConditionIndex = 0;
  ShopItemsType preConditionType = ShopItemsType::ShopItem;
  bool operator==(const ShopItemPreCondition&) const = default;
};

struct ShopItem {
  std::string name{};
  platform::Sprite itemIcon{};
  int itemPrice = 0;
  int storageCapacity = 0;  // a bag's carrying capacity
  std::string itemDiscription{};
  bool isBaughted = false;
  bool isOrdered = false;
  GareItemtype gareItemtype = GareItemtype::Tech;
  bool isLocked = false;  // a Tech row shown with a lock: it cannot be opened or bought
  ShopItemPreCondition preCondition{};
  bool operator==(const ShopItem&) const = default;
};

struct PropertyShopItem {
  std::string name{};
  platform::Sprite itemIcon{};
  int itemPrice = 0;
  int storageCapacity = 0;
  std::string itemDiscription{};
  bool isBaughted = false;
  bool isOrdered = false;
  platform::Ref<Property> property{};
  bool isRestrictedByMission = false;
  int associatedMissionIndex = 0;
};

struct WeaponShopItem {
  std::string name{};
  platform::Sprite itemIcon{};
  int itemPrice = 0;
  int storageCapacity = 0;
  std::string itemDiscription{};
  bool isBaughted = false;
  bool isOrdered = false;
  int weaponIndex = 0;  // the weapon's slot in the player's weapon set
  ShopItemPreCondition preCondition{};
};

struct BikeShopItem {
  std::string name{};
  std::string modleName{};
  platform::Sprite itemIcon{};
  int itemPrice = 0;
  std::string itemDiscription{};
  bool isBaughted = false;
  bool isLocked = false;
  int bikeSpeed = 0, bikeMaxSpeed = 1;
  int bikeBreak = 0, bikeMaxBreak = 1;
  int bikeHandling = 0, bikeMaxHandling = 1;
  BasicTransformData cameraLook{};
};

class ShopManager : public Singleton<ShopManager> {
 public:
  // Row positions the game relies on.
  static constexpr int kBagRows = 8;  // gear rows 0 to 7 are the bags, smallest first
  static constexpr int kTabletRow = 8;
  static constexpr int kHideoutLaptopRow = 9;
  static constexpr int kSecondLaptopRow = 10;
  static constexpr int kThirdLaptopRow = 11;
  static constexpr int kDrawerRow = 14;
  static constexpr int kWeaponSetRow = 6;  // the weapon row the weapon set asks about on its own
  // CurrentHoldedWeaponIndexInShop when no row names the slot in hand.
  static constexpr int kNoWeaponRow = 5000;

  std::vector<ShopItem> shopItems;
  std::vector<PropertyShopItem> properties;
  std::vector<WeaponShopItem> weaponItems;
  std::vector<PropertyShopItem> unBuyableProperties;
  std::vector<BikeShopItem> bikeShopItems;
  // The largest capacity of any bag, bought or not.
  int maxCapacityOfBagStorage = 0;

  // When the store first runs, a loaded game has already written its saved flags into the rows.
  void OnFirstRun() override;

  // ---- queries; a row index outside its list answers false, 0 or ""
  bool IsShopItemBaughted(int _weaponIndex) const;
  bool IsWeaponBaughted(int _weaponIndex) const;
  bool IsPropertyBaughted(int _index) const;
  bool isBikeBaughted(int index) const;
  // A weapon bought other than the first row and the weapon set's own row.
  bool isWeaponItemBaughted() const;
  bool isWeaponItemOrdered() const;
  int CurrentHoldedWeaponIndexInShop() const;
  int CurrentHoldedWeaponPrice() const;
  // The price of the first weapon row of that slot; 0 when none has it.
  int WeaponPrice(int weaponIndex) const;
  // The first weapon row ordered and not bought; an empty row when there is none.
  WeaponShopItem GetOrderdItem() const;
  bool IsItemRestrictionOff(const ShopItemPreCondition& itemCondition) const;
  int RestrictedItemPrice(const ShopItemPreCondition& itemCondition) const;
  std::string RestrictedItemName(const ShopItemPreCondition& itemCondition) const;
  // The first gear row not bought among the leading bag-video rows; 0 when all of them are bought.
  int getRangeWiseBagBoughted() const;

  // ---- purchase records
  void BuyItemFromShop(int _itemIndex);
  void BuyWeaponItem(int _weaponItemindex);
  void BuyProperty(int index);
  void BuyBike(int index);
  void RemoveWeapon(int index);
  void RemoveCurrentWeapon();
  // A weapon order handed over by the dealer's agent: the first ordered row becomes bought and goes in hand.
  void ItemRecivedFromAgent();

  // ---- the first run's steps
  void CalculateMaxQuantity();
  // What owning the bought rows means elsewhere: the largest bought bag is the bag, and the tablet turns the phone
  // into the tablet for good.
  void MakeActionOnbaughtedItems();
  void SettlePropertyDataAccordingToPriviousInfo();

 private:
  // Analytics of a purchase, sent only for rows that the analytics table names.
  static void SendInRange(int first, int index, int named);
};
