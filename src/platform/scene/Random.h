#pragma once
// The game's random source: seedable, so a run with the same seed is the same run.
#include <cstdint>

namespace hg {

class Random {
 public:
  /// Restarts the sequence; the same seed gives the same sequence.
  static void Seed(uint64_t seed);
  /// Uniform float in the closed range [min, max] (min when max <= min).
  static float Range(float min, float max);
  /// Uniform int in the half-open range [min, max) (min when max <= min).
  static int RangeInt(int min, int max);
};

}  // namespace hg
