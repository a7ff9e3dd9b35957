#pragma once
// The drugs and the places that hold them; quantities are whole grams.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json.h"

enum class DrugType { Marijuana = 0, Bath_salts, Heroin, Blue_ice, Molly, Fentanyl, Cocaine, DMT_Powder, Ketamine };
constexpr int kDrugTypeCount = 9;

enum class StorageType { Storage = 0, Bag, Pocket_1, Pocket_2, Delivery_Box, Supplier_Box, Chemlab, BanditBag };
constexpr int kStorageTypeCount = 8;

// The index the trade code uses for "none found".
constexpr int kMissingIndex = 2147483647;

inline bool IsValidDrugType(int v) { return v >= 0 && v < kDrugTypeCount; }
inline bool IsValidStorageType(int v) { return v >= 0 && v < kStorageTypeCount; }

// The names as the design tables and the logs write them.
inline constexpr std::array<std::string_view, kDrugTypeCount> kDrugTypeNames = {
    "Marijuana", "Bath_salts", "Heroin", "Blue_ice", "Molly", "Fentanyl", "Cocaine", "DMT_Powder", "Ketamine"};
inline constexpr std::array<std::string_view, kStorageTypeCount> kStorageTypeNames = {
    "Storage", "Bag", "Pocket_1", "Pocket_2", "Delivery_Box", "Supplier_Box", "Chemlab", "BanditBag"};

inline std::string DrugTypeName(DrugType d) {
  int i = static_cast<int>(d);
  return IsValidDrugType(i) ? std::string(kDrugTypeNames[i]) : "drug " + std::to_string(i);
}
inline std::string StorageTypeName(StorageType s) {
  int i = static_cast<int>(s);
  return IsValidStorageType(i) ? std::string(kStorageTypeNames[i]) : "place " + std::to_string(i);
}
// False when the name is none of the drug types.
inline bool DrugTypeFromName(std::string_view name, DrugType& out) {
  for (int i = 0; i < kDrugTypeCount; ++i)
    if (kDrugTypeNames[i] == name) {
      out = static_cast<DrugType>(i);
      return true;
    }
  return false;
}

// One row of the drug table.
struct DrugItem {
  DrugType drugType = DrugType::Marijuana;
  std::string drugIcon;
  std::string drugOffIcon;
  int drugBuyingPrice = 0;
  int drugSellingPrice = 0;
  int difficultyLevel = 0;
};

// Where some grams of a batch came from, so that they can go back there.
struct lastStorageInfo {
  StorageType lastStorage = StorageType::Storage;
  int quanitity = 0;
};

struct SellableDrug {
  DrugType drugType = DrugType::Marijuana;
  std::vector<::lastStorageInfo> lastStorageInfo;
  int quantity = 0;
};

struct DrugWithQuantity {
  DrugType drugType = DrugType::Marijuana;
  int quantity = 0;
};

template <>
struct platform::JsonFields<lastStorageInfo> {
  static constexpr auto fields = std::make_tuple(platform::Field("lastStorage", &lastStorageInfo::lastStorage),
                                                 platform::Field("quanitity", &lastStorageInfo::quanitity));
};

template <>
struct platform::JsonFields<SellableDrug> {
  static constexpr auto fields = std::make_tuple(platform::Field("drugType", &SellableDrug::drugType),
                                                 platform::Field("lastStorageInfo", &SellableDrug::lastStorageInfo),
                                                 platform::Field("quantity", &SellableDrug::quantity));
};
