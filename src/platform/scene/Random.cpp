#include "platform/scene/Random.h"

namespace hg {
namespace {
// splitmix64 then xorshift: small, fast and identical on every platform,
// unlike the standard distributions.
uint64_t& State() {
  static uint64_t state = 0x9E3779B97F4A7C15ull;
  return state;
}
uint64_t Next() {
  uint64_t z = (State() += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

void Random::Seed(uint64_t seed) { State() = seed; }

float Random::Range(float min, float max) {
  if (!(max > min)) return min;
  // 24 random bits over [0, 2^24] inclusive so both ends can occur.
  double u = static_cast<double>(Next() % ((1ull << 24) + 1)) / static_cast<double>(1ull << 24);
  float v = static_cast<float>(min + (static_cast<double>(max) - min) * u);
  return v > max ? max : v;
}

int Random::RangeInt(int min, int max) {
  if (max <= min) return min;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(min + static_cast<int64_t>(Next() % span));
}

}  // namespace hg
