/*
 * Supplies the numbers that trade runs on: order sizes, limits, rewards and rating points, all
 * derived from the player's level. Most formulas start from levelNumber(), which keeps the stored
 * level within range, and read a per-level table held by ReferanceManager. The tables are read
 * through a clamped lookup, so a short table repeats its last row and an empty one gives 0 or a
 * default. Random picks draw on the engine's generator, reached through Whole().
 */
#include "trade/LevelManagerTrade.h"

#include <algorithm>
#include <cstdint>

#include "platform/log.h"
#include "platform/random.h"
#include "shell/EventManager.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "shell/SoundManager.h"
#include "trade/ClientManager.h"
#include "trade/SupplierModel.h"

// The cast is unchecked and holds only because this object is always the base part of a
// LevelManager; an instance on its own must never be created.
LevelManager& LevelManagerTrade::Whole() { return static_cast<LevelManager&>(*this); }
const LevelManager& LevelManagerTrade::Whole() const { return static_cast<const LevelManager&>(*this); }

namespace {

// Row n - 1 of a per-level table, clamped to the table; none for an empty table.
template <class V>
const V* LevelRow(const std::vector<V>& table, int n) {
  // Has to come before the clamp, whose upper bound would be -1 for an empty table, below its
  // lower bound.
  if (table.empty()) return nullptr;
  // In a table of 10 rows, n = 0 gives the first row and n = 12 the last.
  int i = std::clamp(n - 1, 0, static_cast<int>(table.size()) - 1);
  return &table[i];
}

int LevelValue(const std::vector<int>& table, int n) {
  const int* v = LevelRow(table, n);
  return v ? *v : 0;
}

}  // namespace

// ---- level formulas

int LevelManagerTrade::levelNumber() const {
  ReferanceManager* refs = ReferanceManager::Instance();
  // Kept at 1 or more so that the clamp's bounds stay in order.
  int maxLevel = refs ? std::max(refs->maximumLevels, 1) : 1;
  return std::clamp(_globalLevelNumber, 1, maxLevel);
}

ActiveNonActiveClientsLimits LevelManagerTrade::clientOrderLimit() const {
  ReferanceManager* refs = ReferanceManager::Instance();
  const ActiveNonActiveClientsLimits* row =
      refs ? LevelRow(refs->activeNonActiveClientsLimits, levelNumber()) : nullptr;
  return row ? *row : ActiveNonActiveClientsLimits{};
}

int LevelManagerTrade::MaximumOrderGeneration(int n) const {
  ReferanceManager* refs = ReferanceManager::Instance();
  return refs ? LevelValue(refs->maximumOrderGeneration, n) : 0;
}

int LevelManagerTrade::OrdersToCompleteLevel(int n) const { return n * MaximumOrderGeneration(n); }

int LevelManagerTrade::CustomerMaxOrderQuantity(int n) const {
  ReferanceManager* refs = ReferanceManager::Instance();
  return refs ? LevelValue(refs->customerMaxOrderQuantity, n) : 0;
}

int LevelManagerTrade::MaxOrderFromSupplier(int n) const {
  if (n == 0) return 0;
  // The product is formed in 64 bits, and the factor n cancels out again: 5 orders at level 4 with
  // 6 g each give 120 / 4 = 30.
  std::int64_t v = std::int64_t{MaximumOrderGeneration(n)} * n * CustomerMaxOrderQuantity(n) / n;
  return static_cast<int>(v);
}

int LevelManagerTrade::MaxOrderFromSupplier() const { return MaxOrderFromSupplier(levelNumber()); }

int LevelManagerTrade::MaximumItemTypeOrder() const {
  ReferanceManager* refs = ReferanceManager::Instance();
  return refs ? LevelValue(refs->maximumItemTypeOrder, levelNumber()) : 0;
}

int LevelManagerTrade::OrderGenerationSequence(int n) {
  int a = MaximumOrderGeneration(n);
  int candidates = n <= 2 ? 2 : 4;  // a, a - 1 (, a - 2, a - 3)
  int pick = a - Whole().engine().random().Range(0, candidates);
  // With a = 2 and four candidates, the draw can reach -1, which becomes 0.
  return std::max(pick, 0);
}

int LevelManagerTrade::OrderGenerationSequence() { return OrderGenerationSequence(levelNumber()); }

int LevelManagerTrade::CustomerOrderQuantitySequence(int n) {
  if (n < 2) return 2;
  // Double precision, truncated towards zero, as the tables were tuned with.
  int b = static_cast<int>(1.5 * static_cast<double>(CustomerMaxOrderQuantity(n)));
  int pick = b - 2 * Whole().engine().random().Range(0, n + 1);  // b, b - 2, ..., b - 2n
  // At n = 2 and a table value of 7, b is 10 and the picks are 10, 8 or 6; a small b could fall
  // below 1 without this bound.
  return std::max(pick, 1);
}

int LevelManagerTrade::CustomerOrderQuantitySequence() { return CustomerOrderQuantitySequence(levelNumber()); }

int LevelManagerTrade::GetDifficultyLevel(int n) const {
  if (n <= 0) return 1;
  ReferanceManager* refs = ReferanceManager::Instance();
  return n * (refs ? refs->difficultyMultiplyer : 1);
}

int LevelManagerTrade::GetDifficultyLevel() const { return GetDifficultyLevel(levelNumber()); }

float LevelManagerTrade::AvrageProfit() const {
  ReferanceManager* refs = ReferanceManager::Instance();
  int level = levelNumber();
  if (!refs) return 0;
  int rows = std::min(level, static_cast<int>(refs->drugItems.size()));
  float sum = 0;
  for (int i = 0; i < rows; ++i)
    sum += static_cast<float>(refs->drugItems[i].drugSellingPrice - refs->drugItems[i].drugBuyingPrice);
  // The divisor is at least 1 because levelNumber() is.
  return sum / static_cast<float>(level);
}

int LevelManagerTrade::videoRewardMoneyAmount() const {
  int amount = static_cast<int>(AvrageProfit() * static_cast<float>(CustomerMaxOrderQuantity(levelNumber())));
  return std::min(amount, 600);
}

// The division drops the remainder: levels 1 to 7 give 40, level 8 gives 80 and level 12 gives
// 120.
int LevelManagerTrade::RPOnEachOrder() const { return std::max(40 * (levelNumber() / 4), 40); }

int LevelManagerTrade::RPOnEachOrderCancle() const { return -RPOnEachOrder() - 10; }

// A true answer also moves the schedule on, so ask once per total. With a gap of 10, the total 9
// sets the index to 1, and the next true answers come at 20 and 30.
bool LevelManagerTrade::UpdateRatingSchedule(int total) {
  LevelManager& lm = Whole();
  if (total == 1 || total == 4 || total == 9) {
    lm.lastReviewDialougeIndex = 1;
    return true;
  }
  if (total >= lm.review_dialouge_gap * (lm.lastReviewDialougeIndex + 1)) {
    ++lm.lastReviewDialougeIndex;
    return true;
  }
  return false;
}

int LevelManagerTrade::GetRamonNumber(int min, int max) { return Whole().engine().random().Range(min, max); }

float LevelManagerTrade::GetRamonNumber(float min, float max) { return Whole().engine().random().Range(min, max); }

// The inventory and boxes, the order-complete screen and the level-up live in LevelManagerInventory.cpp,
// LevelManagerOrderComplete.cpp and LevelManagerLevelUp.cpp.

std::vector<platform::MethodEntry<LevelManager>> LevelManagerTrade::NamedMethods() {
  // The string is a separate copy of the method's name, so renaming the method does not change it.
  return {{"PressSignButtonFromDarweb", &LevelManagerTrade::PressSignButtonFromDarweb}};
}
