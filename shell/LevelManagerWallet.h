#pragma once
// Wallet arithmetic shared by every path that changes cash, RP or gems: sums are taken in 64 bits and clamped to the
// int range, so no amount, however large, wraps round.
#include <algorithm>
#include <climits>

namespace wallet {

inline int ClampToInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

// a + b, clamped.
inline int Sum(int a, int b) { return ClampToInt(static_cast<long long>(a) + b); }

// The size of an amount, for the rows that show it after a "+ " or "- " (INT_MIN included).
inline long long Magnitude(int v) { return v < 0 ? -static_cast<long long>(v) : v; }

}  // namespace wallet
