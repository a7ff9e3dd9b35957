#pragma once
// A supplier of the authored list and the lines of its orders.
#include <string>
#include <vector>

#include "platform/object.h"
#include "trade/SellableDrug.h"

// One supplier line: an order row, a pending line, or a reserved total per drug.
struct DrugsForSuplier {
  DrugType drugType = DrugType::Marijuana;
  int quantity = 0;
  int totalPrice = 0;
};

struct Supplier {
  std::string name;
  std::string pic;
  std::string discription;
  // The agent that meets the player; inactive until sent out.
  platform::Ref<platform::Object> supplierModel;
  // One row per drug this supplier sells; quantity and price hold the order being composed.
  std::vector<DrugsForSuplier> drugItemForSuply;
  int totalDrugMoney = 0;
  // The pending order; lines shrink or vanish as grams are picked up.
  std::vector<DrugsForSuplier> requestedDrugs;
  bool isOrderSent = false;
  bool isSupplierHaveDrugsForDelivery = false;
};
