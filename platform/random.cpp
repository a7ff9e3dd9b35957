#include "platform/random.h"

#include <algorithm>

namespace platform {
namespace {
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
constexpr uint64_t kIncrement = 1442695040888963407ULL;  // any odd constant: one fixed stream
constexpr float kTwoPow24 = 16777216.0f;
}  // namespace

void Random::Seed(uint64_t seed) {
  // The reference PCG32 seeding, so that nearby seeds give unrelated sequences.
  state_ = 0;
  Next();
  state_ += seed;
  Next();
}

uint32_t Random::Next() {
  uint64_t old = state_;
  state_ = old * kMultiplier + kIncrement;
  auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int a, int b) {
  if (b <= a) return a;
  // The span fits in 32 bits even for [INT_MIN, INT_MAX). Reject the low values that would bias the modulo.
  auto span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
  uint32_t threshold = (0u - span) % span;
  uint32_t r = Next();
  while (r < threshold) r = Next();
  return static_cast<int>(static_cast<int64_t>(a) + r % span);
}

float Random::Value() {
  // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 makes 1 reachable.
  return static_cast<float>(Next() >> 8) / (kTwoPow24 - 1.0f);
}

float Random::Range(float a, float b) {
  double t = Value();
  auto v = static_cast<float>(a + (static_cast<double>(b) - a) * t);
  return std::clamp(v, std::min(a, b), std::max(a, b));
}

bool Random::Chance(float p) {
  if (p <= 0.0f) return false;
  if (p >= 1.0f) return true;
  // A value in [0, 1) so that the chance is exactly p to 24 bits.
  return static_cast<float>(Next() >> 8) / kTwoPow24 < p;
}

}  // namespace platform
