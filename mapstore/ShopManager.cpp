/*
 * Answers questions about the catalogue's rows and records purchases on them. A purchase looks its
 * row up, sets the bought flag and only then calls the mission, weapon, property or bike code, so
 * that code runs with the row already marked; an analytics event comes last. On the first run the
 * loaded flags are put through the same kind of effects without buying anything again. A manager
 * that Instance() does not supply only has its own step skipped, and the record stands.
 */
#include "mapstore/ShopManager.h"

#include <algorithm>

#include "platform/log.h"
#include "shell/AnalyticsEventManager.h"
#include "shell/EventManager.h"
#include "shell/LevelManager.h"
#include "shell/MobileManager.h"
#include "shell/ReferanceManager.h"
#include "story/MissionManager.h"
#include "story/TutorialManager.h"
#include "trade/DrugsManager.h"
#include "trade/Property.h"
#include "world/WeaponManager.h"

namespace {
// The pointer leads into the vector itself, so it is good only until the list is resized or
// replaced.
template <class Row>
const Row* RowAt(const std::vector<Row>& rows, int i) {
  return i >= 0 && i < static_cast<int>(rows.size()) ? &rows[static_cast<std::size_t>(i)] : nullptr;
}
template <class Row>
Row* RowAt(std::vector<Row>& rows, int i) {
  return i >= 0 && i < static_cast<int>(rows.size()) ? &rows[static_cast<std::size_t>(i)] : nullptr;
}

// A purchase of a row the list does not have records nothing.
template <class Row>
Row* RowToBuy(std::vector<Row>& rows, int i, const char* list) {
  Row* row = RowAt(rows, i);
  if (!row) platform::log::Warning(std::string("store: no ") + list + " row " + std::to_string(i) + " to buy");
  return row;
}

// The bags (58 on), the tablet (70), the second and third laptops (72, 73), the properties (74 on), the bikes
// (79 on), the weapons (85 on).
constexpr int kBagBought = 58, kTabletBought = 70, kSecondLaptopBought = 72, kThirdLaptopBought = 73;
constexpr int kPropertyBought = 74, kNamedProperties = 3;
constexpr int kBikeBought = 79, kNamedBikes = 6;
constexpr int kWeaponBought = 85, kNamedWeapons = 5;
}  // namespace

// The event number is the first row's number plus the index: bike row 5 sends 79 + 5 = 84. Row 6
// is past kNamedBikes and sends nothing, since 85 already belongs to the first weapon. Single
// events pass index 0 with a count of 1.
void ShopManager::SendInRange(int first, int index, int named) {
  if (index < 0 || index >= named) return;
  if (AnalyticsEventManager* a = AnalyticsEventManager::Instance()) a->SendEvent(first + index);
}

// The rows and their saved flags have to be in place before this runs, because the steps work from
// them as they stand.
void ShopManager::OnFirstRun() {
  CalculateMaxQuantity();
  MakeActionOnbaughtedItems();
  SettlePropertyDataAccordingToPriviousInfo();
  if (WeaponManager* weapons = WeaponManager::Instance()) weapons->ConfigureBaughtedWeapons();
}

// ---- queries

bool ShopManager::IsShopItemBaughted(int i) const {
  const ShopItem* row = RowAt(shopItems, i);
  return row && row->isBaughted;
}
bool ShopManager::IsWeaponBaughted(int i) const {
  const WeaponShopItem* row = RowAt(weaponItems, i);
  return row && row->isBaughted;
}
bool ShopManager::IsPropertyBaughted(int i) const {
  const PropertyShopItem* row = RowAt(properties, i);
  return row && row->isBaughted;
}
bool ShopManager::isBikeBaughted(int i) const {
  const BikeShopItem* row = RowAt(bikeShopItems, i);
  return row && row->isBaughted;
}

bool ShopManager::isWeaponItemBaughted() const {
  // Starts past row 0 and skips kWeaponSetRow: owning only rows 0 and 6 gives false, adding row 2
  // gives true.
  for (std::size_t i = 1; i < weaponItems.size(); ++i)
    if (static_cast<int>(i) != kWeaponSetRow && weaponItems[i].isBaughted) return true;
  return false;
}

bool ShopManager::isWeaponItemOrdered() const {
  return std::any_of(weaponItems.begin(), weaponItems.end(),
                     [](const WeaponShopItem& w) { return w.isOrdered && !w.isBaughted; });
}

// Matches on the slot, not on the row's position, and the first row with that slot wins.
// kNoWeaponRow has to lie outside the list: the price and removal methods pass it on and rely on
// RowAt finding nothing there.
int ShopManager::CurrentHoldedWeaponIndexInShop() const {
  LevelManager* lm = LevelManager::Instance();
  if (!lm) return kNoWeaponRow;
  for (std::size_t i = 0; i < weaponItems.size(); ++i)
    if (weaponItems[i].weaponIndex == lm->selectedWeaponIndex) return static_cast<int>(i);
  return kNoWeaponRow;
}

int ShopManager::CurrentHoldedWeaponPrice() const {
  const WeaponShopItem* row = RowAt(weaponItems, CurrentHoldedWeaponIndexInShop());
  return row ? row->itemPrice : 0;
}

int ShopManager::WeaponPrice(int weaponIndex) const {
  for (const WeaponShopItem& w : weaponItems)
    if (w.weaponIndex == weaponIndex) return w.itemPrice;
  return 0;
}

// Returns a copy, so changes to it do not reach the catalogue. The empty row has isOrdered false,
// which tells it from a real order.
WeaponShopItem ShopManager::GetOrderdItem() const {
  for (const WeaponShopItem& w : weaponItems)
    if (w.isOrdered && !w.isBaughted) return w;
  return {};
}

// A restriction whose index is outside its list stays on, because the ownership queries answer
// false there.
bool ShopManager::IsItemRestrictionOff(const ShopItemPreCondition& c) const {
  if (!c.isRestricted) return true;
  switch (c.preConditionType) {
    case ShopItemsType::ShopItem: return IsShopItemBaughted(c.preConditionIndex);
    case ShopItemsType::PropertyShopItem: return IsPropertyBaughted(c.preConditionIndex);
    default: return IsWeaponBaughted(c.preConditionIndex);
  }
}

namespace {
// The row a restriction points at: its price and its name.
template <class F>
auto PointedRow(const ShopManager& s, const ShopItemPreCondition& c, F read) {
  // The reader is a generic lambda that returns by value, so one lambda serves all three row types
  // and decltype gives the matching empty answer for a missing row: 0 for a price, an empty string
  // for a name.
  switch (c.preConditionType) {
    case ShopItemsType::ShopItem: {
      const ShopItem* r = RowAt(s.shopItems, c.preConditionIndex);
      return r ? read(*r) : decltype(read(*r)){};
    }
    case ShopItemsType::PropertyShopItem: {
      const PropertyShopItem* r = RowAt(s.properties, c.preConditionIndex);
      return r ? read(*r) : decltype(read(*r)){};
    }
    default: {
      const WeaponShopItem* r = RowAt(s.weaponItems, c.preConditionIndex);
      return r ? read(*r) : decltype(read(*r)){};
    }
  }
}
}  // namespace

int ShopManager::RestrictedItemPrice(const ShopItemPreCondition& c) const {
  if (!c.isRestricted) return 0;
  return PointedRow(*this, c, [](const auto& r) { return r.itemPrice; });
}

std::string ShopManager::RestrictedItemName(const ShopItemPreCondition& c) const {
  if (!c.isRestricted) return "";
  return PointedRow(*this, c, [](const auto& r) { return r.name; });
}

// With a range of 3 and rows 0 and 1 bought the answer is 2. A 0 can mean that row 0 is not
// bought, that the whole range is bought, or that there is no range to look at.
int ShopManager::getRangeWiseBagBoughted() const {
  ReferanceManager* refs = ReferanceManager::Instance();
  int n = refs ? static_cast<int>(refs->normalBagRange.size()) : 0;
  for (int i = 0; i < n && i < static_cast<int>(shopItems.size()); ++i)
    if (!shopItems[static_cast<std::size_t>(i)].isBaughted) return i;
  return 0;
}

// ---- purchase records

void ShopManager::BuyItemFromShop(int i) {
  // The price, the lock and the precondition are the caller's to check; only the index is checked
  // here.
  ShopItem* row = RowToBuy(shopItems, i, "gear");
  if (!row) return;
  row->isBaughted = true;
  if (MissionManager* missions = MissionManager::Instance()) missions->itemBaughted(i);
  // Works the bag out again from all bought rows, so buying a bag of 20 while owning one of 50
  // leaves the capacity at 50.
  MakeActionOnbaughtedItems();
  switch (row->gareItemtype) {
    case GareItemtype::Storage: SendInRange(kBagBought, i, kBagRows); break;
    case GareItemtype::Tech:
      if (i == kThirdLaptopRow) SendInRange(kThirdLaptopBought, 0, 1);
      if (i == kSecondLaptopRow) SendInRange(kSecondLaptopBought, 0, 1);
      if (i == kTabletRow) {
        if (ReferanceManager* refs = ReferanceManager::Instance()) {
          if (refs->HudRVParent)
            if (platform::Transform* video = refs->HudRVParent->transform().ChildOrNull(1)) video->object().SetActive(false);
          if (refs->BackToAppartmentParent) refs->BackToAppartmentParent->SetActive(false);
        }
        if (TutorialManager* tm = TutorialManager::Instance()) tm->StartRVTabletTut();
        SendInRange(kTabletBought, 0, 1);
      }
      break;
    case GareItemtype::HardStorage: break;
  }
}

void ShopManager::BuyWeaponItem(int i) {
  WeaponShopItem* row = RowToBuy(weaponItems, i, "weapon");
  if (!row) return;
  row->isBaughted = true;
  if (WeaponManager* weapons = WeaponManager::Instance()) weapons->ConfigureBaughtedWeapons();
  SendInRange(kWeaponBought, i, kNamedWeapons);
}

void ShopManager::BuyProperty(int i) {
  PropertyShopItem* row = RowToBuy(properties, i, "property");
  if (!row) return;
  row->isBaughted = true;
  if (row->property) row->property->PropertyBaughted();
  SendInRange(kPropertyBought, i, kNamedProperties);
}

void ShopManager::BuyBike(int i) {
  BikeShopItem* row = RowToBuy(bikeShopItems, i, "bike");
  if (!row) return;
  row->isBaughted = true;
  EventManager::CallBikeBaughted(i);
  SendInRange(kBikeBought, i, kNamedBikes);
}

void ShopManager::RemoveWeapon(int i) {
  if (WeaponShopItem* row = RowAt(weaponItems, i)) row->isBaughted = false;
}

void ShopManager::RemoveCurrentWeapon() { RemoveWeapon(CurrentHoldedWeaponIndexInShop()); }

void ShopManager::ItemRecivedFromAgent() {
  auto ordered = std::find_if(weaponItems.begin(), weaponItems.end(), [](const WeaponShopItem& w) { return w.isOrdered; });
  // Nothing ordered: nothing arrives, and the hand stays as it is.
  if (ordered == weaponItems.end()) return;
  // Both flags change before the save call, so that a save of these rows shows the weapon
  // delivered rather than still on order.
  ordered->isBaughted = true;
  ordered->isOrdered = false;
  int slot = ordered->weaponIndex;
  if (LevelManager* lm = LevelManager::Instance()) lm->saveGameInternally();
  if (WeaponManager* weapons = WeaponManager::Instance()) {
    weapons->ConfigureBaughtedWeapons();
    weapons->SelectWeapon(slot);
  }
}

// ---- the first run's steps

void ShopManager::CalculateMaxQuantity() {
  maxCapacityOfBagStorage = 0;
  for (const ShopItem& row : shopItems)
    if (row.gareItemtype == GareItemtype::Storage) maxCapacityOfBagStorage = std::max(maxCapacityOfBagStorage, row.storageCapacity);
}

// Derives its results from the flags alone, so it can run after each gear purchase and again on
// loading.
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
  // A catalogue that sells no bag cannot say what the player carries: the bag stays as it is.
  if (!anyBag) return;
  // With bags on sale but none bought, largest is still 0: the capacity becomes 0 and
  // isPlayerHaveBag false.
  if (DrugsManager* dm = DrugsManager::Instance()) dm->maxBagCapecity = largest;
  if (LevelManager* lm = LevelManager::Instance()) lm->isPlayerHaveBag = boughtBag;
}

// Repeats, for rows loaded as bought, the call that BuyProperty makes at the purchase.
// unBuyableProperties is not visited.
void ShopManager::SettlePropertyDataAccordingToPriviousInfo() {
  for (PropertyShopItem& row : properties)
    if (row.isBaughted && row.property) row.property->PropertyBaughted();
}
