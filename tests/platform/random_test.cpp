/*
 * Checks the seeded random generator: repeatable sequences, the bounds of integer and float
 * ranges, and rough statistics. Each generator gets a fixed seed, so even the statistical tests
 * give the same result on each run and cannot fail by chance.
 */
#include "platform/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace platform {
namespace {

std::vector<int> Draws(Random& r, int n) {
  std::vector<int> out;
  for (int i = 0; i < n; ++i) out.push_back(r.Range(0, 1000000));
  return out;
}

TEST(Random, SameSeedSameSequenceAndSeedRestarts) {
  Random a(42), b(42), c(43);
  std::vector<int> first = Draws(a, 50);
  EXPECT_EQ(first, Draws(b, 50));
  EXPECT_NE(first, Draws(c, 50));
  // By now a has made 50 draws; seeding must discard that state, not continue from it.
  a.Seed(42);
  EXPECT_EQ(first, Draws(a, 50));
}

// Seeded runs (tests, replays) must draw the same numbers on every compiler and library, so the values are pinned;
// the generator itself matches the published PCG32 reference output.
TEST(Random, SequenceIsTheSameEverywhere) {
  Random r(2024);
  EXPECT_EQ(Draws(r, 6), (std::vector<int>{44888, 38508, 421177, 263754, 544450, 792479}));
}

TEST(Random, IntRangeIsHalfOpen) {
  Random r(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = r.Range(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);
    seen.insert(v);
  }
  // With 2000 draws over five values, a missing one means a range error rather than bad luck.
  EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
}

TEST(Random, IntRangeEdges) {
  Random r(1);
  // An empty or reversed range returns its first argument; a range of width one has a single
  // possible result.
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, 4), 5);
  EXPECT_EQ(r.Range(5, 6), 5);
  for (int i = 0; i < 1000; ++i) {
    int v = r.Range(INT_MIN, INT_MAX);  // the widest span must neither overflow nor reach b
    ASSERT_LT(v, INT_MAX);
    ASSERT_EQ(r.Range(INT_MAX - 1, INT_MAX), INT_MAX - 1);
  }
}

TEST(Random, IntRangeIsRoughlyUniform) {
  Random r(99);
  std::vector<int> counts(10);
  const int n = 100000;
  for (int i = 0; i < n; ++i) ++counts[static_cast<size_t>(r.Range(0, 10))];
  // Each count should be near 10000 and may be off by 1000, about ten standard deviations.
  for (int c : counts) EXPECT_NEAR(c, n / 10, n / 100);
}

TEST(Random, FloatsStayInsideTheirBounds) {
  Random r(3);
  for (int i = 0; i < 5000; ++i) {
    float v = r.Value();
    ASSERT_GE(v, 0.0f);
    // The upper bound is allowed for floats, unlike the half-open integer range.
    ASSERT_LE(v, 1.0f);
    float x = r.Range(-1.5f, 2.5f);
    ASSERT_GE(x, -1.5f);
    ASSERT_LE(x, 2.5f);
    float y = r.Range(10.0f, 0.1f);  // reversed bounds
    ASSERT_GE(y, 0.1f);
    ASSERT_LE(y, 10.0f);
  }
  EXPECT_EQ(r.Range(4.0f, 4.0f), 4.0f);
}

TEST(Random, ChanceMatchesItsProbability) {
  Random r(11);
  int hits = 0;
  const int n = 100000;
  for (int i = 0; i < n; ++i) {
    ASSERT_FALSE(r.Chance(0.0f));
    ASSERT_FALSE(r.Chance(-1.0f));
    ASSERT_TRUE(r.Chance(1.0f));
    // The bool adds 0 or 1, so hits should end near 25000, give or take 1000.
    hits += r.Chance(0.25f);
  }
  EXPECT_NEAR(hits, n / 4, n / 100);
}

}  // namespace
}  // namespace platform
