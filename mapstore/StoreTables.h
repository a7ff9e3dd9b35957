#pragma once
// The store's rows as authored in data/store.json: gear, properties (sold and not sold) and weapons. Checked on
// load against the row positions the game relies on; a broken one is a TableError naming the file and the row.
#include <filesystem>

#include "mapstore/ShopManager.h"
#include "platform/json.h"

struct StoreTables {
  std::vector<ShopItem> shopItems;
  std::vector<PropertyShopItem> properties, unBuyableProperties;
  std::vector<WeaponShopItem> weaponItems;
};

StoreTables ReadStoreTables(const platform::Json& doc);
StoreTables ReadStoreTables(const std::filesystem::path& folder);
// The rows into the catalogue, keeping the bikes it already has.
void ApplyStoreTables(const StoreTables& t, ShopManager& shop);
