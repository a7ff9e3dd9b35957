/*
 * Turns store.json into the store's catalogue rows. The JsonFields tables map the document onto
 * plain row structs; ReadStoreTables then checks the counts and each row and builds the row types
 * of ShopManager, with PreCondition and PropertyItem doing the shared parts. The first broken rule
 * throws a TableError, and since the result is built in a local table, no partly read store
 * reaches the shop. ApplyStoreTables is the separate step that puts a finished table into it.
 */
#include "mapstore/StoreTables.h"

#include <algorithm>

#include "trade/TradeTables.h"

namespace {

struct PreConditionRow {
  std::string list;  // "gear", "property" or "weapon"
  int row = 0;
};

// kind stays text here and becomes a GareItemtype only in ReadStoreTables, so that a wrong word
// can be reported with its row.
struct GearRow {
  std::string name, icon, description, kind;
  int price = 0;
  int capacity = 0;
  bool locked = false;
  std::vector<PreConditionRow> needs;  // none or one
};

struct PropertyRow {
  std::string name, icon, description;
  int price = 0;
  int missionIndex = -1;  // -1: sold without a mission
};

struct WeaponRow {
  std::string name, icon, description;
  int price = 0;
  int slot = 0;
  std::vector<PreConditionRow> needs;
};

// The whole document is held before any row is converted, so a precondition may point to a later
// row or into another list.
struct StoreDoc {
  std::vector<GearRow> gear;
  std::vector<PropertyRow> properties, unBuyableProperties;
  std::vector<WeaponRow> weapons;
};

}  // namespace

// These specialise a template of the platform namespace, so the unnamed namespace is closed around
// them. The quoted names are the keys in the file: changing one changes the file format, while a
// member can be renamed freely.
template <>
struct platform::JsonFields<PreConditionRow> {
  static constexpr auto fields =
      std::make_tuple(platform::Field("list", &PreConditionRow::list), platform::Field("row", &PreConditionRow::row));
};
template <>
struct platform::JsonFields<GearRow> {
  static constexpr auto fields = std::make_tuple(
      platform::Field("name", &GearRow::name), platform::Field("icon", &GearRow::icon),
      platform::Field("description", &GearRow::description), platform::Field("kind", &GearRow::kind),
      platform::Field("price", &GearRow::price), platform::Field("capacity", &GearRow::capacity),
      platform::Field("locked", &GearRow::locked), platform::Field("needs", &GearRow::needs));
};
template <>
struct platform::JsonFields<PropertyRow> {
  static constexpr auto fields = std::make_tuple(
      platform::Field("name", &PropertyRow::name), platform::Field("icon", &PropertyRow::icon),
      platform::Field("description", &PropertyRow::description), platform::Field("price", &PropertyRow::price),
      platform::Field("missionIndex", &PropertyRow::missionIndex));
};
template <>
struct platform::JsonFields<WeaponRow> {
  static constexpr auto fields = std::make_tuple(
      platform::Field("name", &WeaponRow::name), platform::Field("icon", &WeaponRow::icon),
      platform::Field("description", &WeaponRow::description), platform::Field("price", &WeaponRow::price),
      platform::Field("slot", &WeaponRow::slot), platform::Field("needs", &WeaponRow::needs));
};
template <>
struct platform::JsonFields<StoreDoc> {
  static constexpr auto fields = std::make_tuple(
      platform::Field("gear", &StoreDoc::gear), platform::Field("properties", &StoreDoc::properties),
      platform::Field("unBuyableProperties", &StoreDoc::unBuyableProperties),
      platform::Field("weapons", &StoreDoc::weapons));
};

namespace {
const std::string kFile = "store.json";

// Gives messages such as "store.json gear row 3: needs a name".
[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw TableError(kFile + " " + where + ": " + what); }

// unBuyableProperties has no size here because no precondition can point into it.
struct Sizes {
  std::size_t gear, properties, weapons;
};

// An empty list gives the default condition, which restricts nothing. isRestricted is set only
// once the list and the row have passed.
ShopItemPreCondition PreCondition(const std::vector<PreConditionRow>& needs, const Sizes& sizes, const std::string& where) {
  ShopItemPreCondition c;
  if (needs.empty()) return c;
  if (needs.size() > 1) Fail(where, "needs at most one row");
  const PreConditionRow& n = needs.front();
  std::size_t size = 0;
  if (n.list == "gear") {
    c.preConditionType = ShopItemsType::ShopItem;
    size = sizes.gear;
  } else if (n.list == "property") {
    c.preConditionType = ShopItemsType::PropertyShopItem;
    size = sizes.properties;
  } else if (n.list == "weapon") {
    c.preConditionType = ShopItemsType::WeaponShopItem;
    size = sizes.weapons;
  } else {
    Fail(where, "needs a list of gear, property or weapon, not \"" + n.list + "\"");
  }
  // With 15 gear rows, rows 0 to 14 are accepted and 15 fails. This lets the shop count on finding
  // the row that a restriction names.
  if (n.row < 0 || static_cast<std::size_t>(n.row) >= size)
    Fail(where, "needs " + n.list + " row " + std::to_string(n.row) + ", which is not in the table");
  c.isRestricted = true;
  c.preConditionIndex = n.row;
  return c;
}

platform::Sprite Icon(const std::string& name) { return platform::Sprite::Named(name); }

PropertyShopItem PropertyItem(const PropertyRow& r, const std::string& where) {
  if (r.name.empty()) Fail(where, "needs a name");
  if (r.price < 0) Fail(where, "price must not be negative");
  // The property reference stays empty here, so it has to be linked elsewhere before BuyProperty
  // can reach the property.
  PropertyShopItem p;
  p.name = r.name;
  p.itemIcon = Icon(r.icon);
  p.itemPrice = r.price;
  p.itemDiscription = r.description;
  // -1 gives no restriction and index 0; 0 gives a restriction to mission 0; 4 gives one to
  // mission 4. The index therefore means something only when isRestrictedByMission is set.
  p.isRestrictedByMission = r.missionIndex >= 0;
  p.associatedMissionIndex = std::max(r.missionIndex, 0);
  return p;
}
}  // namespace

StoreTables ReadStoreTables(const platform::Json& json) {
  StoreDoc doc;
  try {
    platform::FromJson(json, doc);
  } catch (const platform::JsonError& e) {
    // Rethrown as a TableError, so a caller handles unreadable fields and broken rules in one way.
    throw TableError(kFile + ": " + e.what());
  }
  // The bags are rows 0 to 7 from the smallest, the tablet row 8, the hideout's laptop 9, the laptops 10 and 11,
  // the drawer row 14; properties 0 to 2 the bar, hideout and chem lab; the weapon set reads weapon row 6.
  if (doc.gear.size() < static_cast<std::size_t>(ShopManager::kDrawerRow) + 1)
    Fail("gear", "needs at least " + std::to_string(ShopManager::kDrawerRow + 1) + " rows, has " + std::to_string(doc.gear.size()));
  if (doc.properties.size() < 3) Fail("properties", "needs the bar, the hideout and the chem lab (3 rows)");
  if (doc.weapons.size() < static_cast<std::size_t>(ShopManager::kWeaponSetRow) + 1)
    Fail("weapons", "needs at least " + std::to_string(ShopManager::kWeaponSetRow + 1) + " rows");
  Sizes sizes{doc.gear.size(), doc.properties.size(), doc.weapons.size()};

  StoreTables t;
  for (std::size_t i = 0; i < doc.gear.size(); ++i) {
    const GearRow& r = doc.gear[i];
    std::string where = "gear row " + std::to_string(i);
    ShopItem item;
    item.name = r.name;
    item.itemIcon = Icon(r.icon);
    item.itemPrice = r.price;
    item.storageCapacity = r.capacity;
    item.itemDiscription = r.description;
    item.isLocked = r.locked;
    if (r.kind == "Tech") item.gareItemtype = GareItemtype::Tech;
    else if (r.kind == "Storage") item.gareItemtype = GareItemtype::Storage;
    else if (r.kind == "HardStorage") item.gareItemtype = GareItemtype::HardStorage;
    else Fail(where, "kind must be Tech, Storage or HardStorage, not \"" + r.kind + "\"");
    if (r.name.empty()) Fail(where, "needs a name");
    if (r.price < 0) Fail(where, "price must not be negative");
    bool bagRow = i < static_cast<std::size_t>(ShopManager::kBagRows);
    // Works both ways: a Tech row at 7 fails, and so does a Storage row at 8.
    if (bagRow != (item.gareItemtype == GareItemtype::Storage)) Fail(where, bagRow ? "must be a bag (Storage)" : "must not be a bag");
    if (bagRow && r.capacity <= 0) Fail(where, "a bag's capacity must be above 0");
    // Strictly rising: 20 then 20 fails just as 20 then 10 does. Row 0 has no earlier row and
    // needs only to be above 0.
    if (bagRow && i > 0 && r.capacity <= doc.gear[i - 1].capacity) Fail(where, "bags go from the smallest to the largest");
    if (item.isLocked && item.gareItemtype != GareItemtype::Tech) Fail(where, "only Tech rows are shown locked");
    // Storage was already refused for this row above, so what this stops is a HardStorage one.
    if (i == static_cast<std::size_t>(ShopManager::kTabletRow) && item.gareItemtype != GareItemtype::Tech)
      Fail(where, "is the tablet, a Tech row");
    if (i == static_cast<std::size_t>(ShopManager::kDrawerRow) && item.gareItemtype != GareItemtype::HardStorage)
      Fail(where, "is the storage drawer, a HardStorage row");
    item.preCondition = PreCondition(r.needs, sizes, where);
    t.shopItems.push_back(item);
  }
  for (std::size_t i = 0; i < doc.properties.size(); ++i)
    t.properties.push_back(PropertyItem(doc.properties[i], "property row " + std::to_string(i)));
  // The same row checks as for the sold properties, but with no minimum count and another label in
  // errors.
  for (std::size_t i = 0; i < doc.unBuyableProperties.size(); ++i)
    t.unBuyableProperties.push_back(PropertyItem(doc.unBuyableProperties[i], "unbuyable property row " + std::to_string(i)));
  for (std::size_t i = 0; i < doc.weapons.size(); ++i) {
    const WeaponRow& r = doc.weapons[i];
    std::string where = "weapon row " + std::to_string(i);
    if (r.name.empty()) Fail(where, "needs a name");
    if (r.price < 0) Fail(where, "price must not be negative");
    if (r.slot < 0) Fail(where, "slot must not be negative");
    // isBaughted and isOrdered keep their false defaults: the file describes what is sold, not
    // what is owned.
    WeaponShopItem w;
    w.name = r.name;
    w.itemIcon = Icon(r.icon);
    w.itemPrice = r.price;
    w.itemDiscription = r.description;
    w.weaponIndex = r.slot;
    w.preCondition = PreCondition(r.needs, sizes, where);
    t.weaponItems.push_back(w);
  }
  return t;
}

StoreTables ReadStoreTables(const std::filesystem::path& folder) { return ReadStoreTables(ReadTableDocument(folder, kFile)); }

// Replaces the four lists whole, so bought and ordered flags and property links already in the
// shop are lost. Saved flags have to be written after this call, and maxCapacityOfBagStorage
// follows only when CalculateMaxQuantity runs.
void ApplyStoreTables(const StoreTables& t, ShopManager& shop) {
  shop.shopItems = t.shopItems;
  shop.properties = t.properties;
  shop.unBuyableProperties = t.unBuyableProperties;
  shop.weaponItems = t.weaponItems;
}
