/*
 * Prices a requirement row: a cash row adds the store items whose restriction still stands, other
 * rows give their plain amount.
 */
#include "story/Mission.h"

#include <cstdint>

int Mission::RequirdItemsQuanitity(int index) const {
  if (index < 0 || index >= static_cast<int>(requirdItems.size())) return 0;
  const RequirdItem& row = requirdItems[index];
  if (row.requirementType != RequirementType::Cash) return row.RequirdItemQuanitity;
  // Summed in 64 bits, so large prices cannot overflow.
  long long sum = row.RequirdItemQuanitity;
  if (ShopManager* shop = ShopManager::Instance())
    for (const ShopItemPreCondition& c : moneyRestrictedItems)
      if (!shop->IsItemRestrictionOff(c)) sum += shop->RestrictedItemPrice(c);
  return sum > INT32_MAX ? INT32_MAX : static_cast<int>(sum);
}
