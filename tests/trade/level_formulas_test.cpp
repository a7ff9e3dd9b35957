// The level formulas over the level tables: clamping, the random picks and their candidates, RP and video cash,
// the level-up threshold and the rating schedule.
#include <set>

#include "city_trade_fixture.h"

namespace {

using trade_testing::TradeCity;

// The table-driven tests below change refs and _globalLevelNumber directly, then read the formulas
// back through lm; the random ones compare sets of results, because a single draw proves nothing.
class LevelFormulas : public TradeCity {
 protected:
  // Calls pick n times and keeps the distinct results. The largest set expected below has five
  // values, so with roughly even odds 400 draws practically never miss one, and an exact set
  // comparison also catches a value that should not occur.
  std::set<int> Draws(const std::function<int()>& pick, int n = 400) {
    std::set<int> seen;
    for (int i = 0; i < n; ++i) seen.insert(pick());
    return seen;
  }
};

// One expected row: global is the raw _globalLevelNumber put in, level is what levelNumber() makes
// of it, and toLeave is the deliveries needed to finish that level.
struct LevelRowWant {
  int global, level, perPass, lineBase, fromSupplier, drugTries, difficulty, rp, cancel, video, newLimit, activeLimit,
      toLeave;
};

TEST_F(LevelFormulas, EveryFormulaOfTheShippedTablesPerLevel) {
  // Globals 0 and 10 check the clamping: they must give the same values as levels 1 and 9. In each
  // row fromSupplier is perPass times lineBase, for example 5 * 18 = 90 at level 7.
  const LevelRowWant rows[] = {
      {0, 1, 2, 4, 8, 1, 10, 40, -50, 40, 1, 2, 2},       {1, 1, 2, 4, 8, 1, 10, 40, -50, 40, 1, 2, 2},
      {2, 2, 3, 4, 12, 2, 20, 40, -50, 50, 2, 3, 6},      {3, 3, 4, 8, 32, 2, 30, 40, -50, 120, 2, 3, 12},
      {4, 4, 4, 10, 40, 2, 40, 40, -50, 175, 3, 4, 16},   {7, 7, 5, 18, 90, 3, 70, 40, -50, 450, 4, 5, 35},
      {8, 8, 5, 20, 100, 3, 80, 80, -90, 550, 4, 6, 40},  {9, 9, 6, 20, 120, 3, 90, 80, -90, 600, 4, 6, 54},
      {10, 9, 6, 20, 120, 3, 90, 80, -90, 600, 4, 6, 54},
  };
  for (const LevelRowWant& w : rows) {
    SCOPED_TRACE("_globalLevelNumber " + std::to_string(w.global));
    lm->_globalLevelNumber = w.global;
    int L = lm->levelNumber();
    EXPECT_EQ(L, w.level);
    EXPECT_EQ(lm->MaximumOrderGeneration(L), w.perPass);
    EXPECT_EQ(lm->CustomerMaxOrderQuantity(L), w.lineBase);
    EXPECT_EQ(lm->MaxOrderFromSupplier(), w.fromSupplier);
    EXPECT_EQ(lm->MaximumItemTypeOrder(), w.drugTries);
    EXPECT_EQ(lm->GetDifficultyLevel(), w.difficulty);
    EXPECT_EQ(lm->RPOnEachOrder(), w.rp);
    EXPECT_EQ(lm->RPOnEachOrderCancle(), w.cancel);
    EXPECT_EQ(lm->videoRewardMoneyAmount(), w.video);
    EXPECT_EQ(lm->videoRewardGemsAmount(), 2);
    EXPECT_EQ(lm->clientOrderLimit().newOrderClientsLimit, w.newLimit);
    EXPECT_EQ(lm->clientOrderLimit().maxActiveClients, w.activeLimit);
    EXPECT_EQ(lm->OrdersToCompleteLevel(L), w.toLeave);
  }
  // An explicit argument is not raised to level 1 as the stored number is: difficulty stops at 1
  // and the supplier maximum falls to 0.
  EXPECT_EQ(lm->GetDifficultyLevel(0), 1);
  EXPECT_EQ(lm->GetDifficultyLevel(-2), 1);
  EXPECT_EQ(lm->MaxOrderFromSupplier(0), 0);
}

TEST_F(LevelFormulas, RandomPicksReachEveryCandidateAndNothingElse) {
  EXPECT_EQ(Draws([&] { return lm->OrderGenerationSequence(1); }), (std::set<int>{2, 1}));
  EXPECT_EQ(Draws([&] { return lm->OrderGenerationSequence(2); }), (std::set<int>{3, 2}));
  EXPECT_EQ(Draws([&] { return lm->OrderGenerationSequence(3); }), (std::set<int>{4, 3, 2, 1}));
  EXPECT_EQ(Draws([&] { return lm->OrderGenerationSequence(9); }), (std::set<int>{6, 5, 4, 3}));
  // Quantities step down by 2 from one and a half times the level's base: level 4 has base 10, so
  // 15, 13, 11, 9, 7. Level 1 is the exception, with 2 as its only result.
  EXPECT_EQ(Draws([&] { return lm->CustomerOrderQuantitySequence(1); }), (std::set<int>{2}));
  EXPECT_EQ(Draws([&] { return lm->CustomerOrderQuantitySequence(2); }), (std::set<int>{6, 4, 2}));
  EXPECT_EQ(Draws([&] { return lm->CustomerOrderQuantitySequence(3); }), (std::set<int>{12, 10, 8, 6}));
  EXPECT_EQ(Draws([&] { return lm->CustomerOrderQuantitySequence(4); }), (std::set<int>{15, 13, 11, 9, 7}));

  // New bases show that the picks follow the table: level 2 now has base 6, so its top is 9
  // instead of 6.
  refs->customerMaxOrderQuantity = {4, 6, 10};
  EXPECT_EQ(Draws([&] { return lm->CustomerOrderQuantitySequence(2); }), (std::set<int>{9, 7, 5}));
  EXPECT_EQ(Draws([&] { return lm->CustomerOrderQuantitySequence(3); }), (std::set<int>{15, 13, 11, 9}));
  // The upper bound is exclusive, so 6 never comes up.
  EXPECT_EQ(Draws([&] { return lm->GetRamonNumber(3, 6); }), (std::set<int>{3, 4, 5}));
}

TEST_F(LevelFormulas, EveryLineALevelCanAskForFitsTheSupplierRowAndItsStep) {
  for (int L = 1; L <= refs->maximumLevels; ++L) {
    SCOPED_TRACE("level " + std::to_string(L));
    lm->_globalLevelNumber = L;
    int most = lm->MaxOrderFromSupplier();
    // Integer division: level 7 steps by 3 and its maximum of 90 divides evenly. A table change
    // that leaves a remainder fails here.
    int step = L <= 3 ? 1 : L / 2;
    EXPECT_EQ(most % step, 0) << "the order page can reach its maximum";
    for (int g : Draws([&] { return lm->CustomerOrderQuantitySequence(); })) {
      EXPECT_GE(g, 1);
      EXPECT_LE(g, most);
    }
    for (int n : Draws([&] { return lm->OrderGenerationSequence(); })) EXPECT_GE(n, 0);
  }
}

TEST_F(LevelFormulas, VideoCashFollowsTheAverageMarginAndIsCappedAt600) {
  // Overwrites the first drugs in place, one per margin, so the average is known: two at level 2,
  // four at level 4.
  auto margins = [&](std::vector<int> m) {
    for (std::size_t i = 0; i < m.size(); ++i) {
      refs->drugItems[i].drugBuyingPrice = 10;
      refs->drugItems[i].drugSellingPrice = 10 + m[i];
    }
  };
  lm->_globalLevelNumber = 2;
  margins({35, 36});  // 35.5 per gram
  // Rows are indexed from 0, so [1] belongs to level 2: 35.5 * 20 = 710, above the cap.
  refs->customerMaxOrderQuantity[1] = 20;
  EXPECT_FLOAT_EQ(lm->AvrageProfit(), 35.5f);
  EXPECT_EQ(lm->videoRewardMoneyAmount(), 600) << "710 capped";
  lm->_globalLevelNumber = 4;
  margins({10, 12, 13, 14});  // 12.25 per gram
  refs->customerMaxOrderQuantity[3] = 14;
  EXPECT_EQ(lm->videoRewardMoneyAmount(), 171) << "171.5 truncated";
}

TEST_F(LevelFormulas, ShortOrEmptyTablesAreClampedAtRunTime) {
  refs->customerMaxOrderQuantity = {4, 4};
  refs->maximumOrderGeneration = {1};
  refs->activeNonActiveClientsLimits = {{2, 3}};
  lm->_globalLevelNumber = 6;
  EXPECT_EQ(lm->CustomerMaxOrderQuantity(6), 4) << "the last row";
  EXPECT_EQ(lm->clientOrderLimit().maxActiveClients, 3);
  // Without a floor, five picks going down from base 4 would be 6, 4, 2, 0, -2.
  for (int g : Draws([&] { return lm->CustomerOrderQuantitySequence(); })) EXPECT_GE(g, 1) << "never under 1 g";
  for (int n : Draws([&] { return lm->OrderGenerationSequence(); })) EXPECT_GE(n, 0) << "never a negative count";
  refs->activeNonActiveClientsLimits.clear();
  refs->maximumItemTypeOrder.clear();
  EXPECT_EQ(lm->clientOrderLimit().newOrderClientsLimit, 0);
  EXPECT_EQ(lm->MaximumItemTypeOrder(), 0);
}

// The totals are running sums of the per-level targets: 2, then 2 + 6 = 8, then 8 + 12 = 20, up to
// 215.
TEST_F(LevelFormulas, DeliveriesRaiseTheLevelAtEachTargetAndTheLastLevelHolds) {
  std::map<int, int> reachedAt;  // level -> total deliveries
  for (int delivery = 1; delivery <= 215; ++delivery) {
    ++cm->totalCompleteOrders;
    ++cm->currentCompleteOrders;
    int before = lm->_globalLevelNumber;
    lm->CheckForLevelIncrease();
    if (lm->_globalLevelNumber != before) {
      reachedAt[lm->_globalLevelNumber] = delivery;
      EXPECT_EQ(cm->currentCompleteOrders, 0) << "the new level counts from 0";
    }
  }
  EXPECT_EQ(reachedAt,
            (std::map<int, int>{{2, 2}, {3, 8}, {4, 20}, {5, 36}, {6, 56}, {7, 86}, {8, 121}, {9, 161}, {10, 215}}));
  // The raw number has moved on to 10, while the formulas stay on the level 9 row.
  EXPECT_EQ(lm->levelNumber(), 9);
  EXPECT_EQ(lm->MaxOrderFromSupplier(), 120);
  EXPECT_EQ(lm->RPOnEachOrder(), 80);
  EXPECT_EQ(lm->GetDifficultyLevel(), 90);
}

TEST_F(LevelFormulas, RatingPromptsComeAt1And4And9ThenEvery8) {
  lm->lastReviewDialougeIndex = 0;
  std::vector<int> due;
  for (int total = 1; total <= 40; ++total)
    if (lm->UpdateRatingSchedule(total)) due.push_back(total);
  // After 9 the prompts fall on multiples of 8, so the first gap is 7, from 9 to 16.
  EXPECT_EQ(due, (std::vector<int>{1, 4, 9, 16, 24, 32, 40}));
  // From index 1, totals already past 9 bring no late prompt; the next one waits for 16.
  lm->lastReviewDialougeIndex = 1;
  EXPECT_FALSE(lm->UpdateRatingSchedule(10));
  EXPECT_FALSE(lm->UpdateRatingSchedule(15));
  EXPECT_TRUE(lm->UpdateRatingSchedule(16));
}

}  // namespace
