#pragma once
// Seeded random numbers that give the same sequence on every platform and library: a PCG32 generator with our own
// mapping to ranges (the standard distributions differ between library implementations).
#include <cstdint>

namespace platform {

class Random {
 public:
  explicit Random(uint64_t seed) { Seed(seed); }
  void Seed(uint64_t seed);

  // [a, b); a when b <= a. Unbiased over the whole int range.
  int Range(int a, int b);
  // [a, b] (either order); both ends can come out.
  float Range(float a, float b);
  // [0, 1], both ends included.
  float Value();
  // True with probability p: never for p <= 0, always for p >= 1.
  bool Chance(float p);


 private:
  uint32_t Next();
  uint64_t state_ = 0;
};

}  // namespace platform
