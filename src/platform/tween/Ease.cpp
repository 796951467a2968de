#include "platform/tween/Ease.h"

// tweeny uses the fixed-width integer types without including their header.
#include <cstdint>

#include <tweeny/tweeny.h>

namespace hg {

float EaseValue(Ease ease, float t) {
  if (!(t > 0)) return 0;  // also catches NaN
  if (t >= 1) return 1;
  using E = tweeny::easing;
  switch (ease) {
    case Ease::Linear: return E::linear.run(t, 0.f, 1.f);
    case Ease::InQuad: return E::quadraticIn.run(t, 0.f, 1.f);
    case Ease::OutQuad: return E::quadraticOut.run(t, 0.f, 1.f);
    case Ease::InOutQuad: return E::quadraticInOut.run(t, 0.f, 1.f);
    case Ease::OutCubic: return E::cubicOut.run(t, 0.f, 1.f);
  }
  return t;
}

}  // namespace hg
