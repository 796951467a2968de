#pragma once
// Arithmetic on the game's numbers (amounts, rewards, bonuses, costs,
// counters) that stops at the ends of the int range instead of wrapping: an
// authored or saved extreme must never turn a reward into a loss.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace hg {

/// `v` kept inside the int range.
constexpr int Saturate(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

/// a + b, stopping at the ends of the int range.
constexpr int SaturatingAdd(int a, int b) { return Saturate(std::int64_t{a} + b); }

/// a - b, stopping at the ends of the int range.
constexpr int SaturatingSub(int a, int b) { return Saturate(std::int64_t{a} - b); }

/// -a; the int range's lowest value becomes its highest.
constexpr int SaturatingNegate(int a) { return Saturate(-std::int64_t{a}); }

/// `v` truncated toward zero and kept inside the int range; NaN gives 0.
inline int SaturatingInt(double v) {
  if (std::isnan(v)) return 0;
  // 2^31 is exact as a double; INT_MAX is exact too, but the test is simpler.
  if (v >= 2147483648.0) return std::numeric_limits<int>::max();
  if (v <= -2147483649.0) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

}  // namespace hg
