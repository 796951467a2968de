#include "platform/view/AspectFit.h"

#include <algorithm>
#include <cmath>

namespace hg {
namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.f;
float TanHalf(float degrees) { return std::tan(degrees * 0.5f * kDegToRad); }
float FromTanHalf(float t) { return 2 * std::atan(t) / kDegToRad; }
}  // namespace

AspectFit AspectFit::For(float fieldOfView, float minHorizontalFov, float aspect, float maxFieldOfView) {
  AspectFit fit{fieldOfView, 1};
  if (!(minHorizontalFov > 0) || !(aspect > 0) || !std::isfinite(aspect)) return fit;
  const float wanted = TanHalf(std::min(minHorizontalFov, 170.f));  // tan of half the wanted width
  if (TanHalf(fieldOfView) * aspect >= wanted) return fit;
  // Widen, but never past the limit (nor narrow an authored view already wider).
  fit.fieldOfView = std::max(fieldOfView, std::min(maxFieldOfView, FromTanHalf(wanted / aspect)));
  // What is still missing across, the eye makes up by backing away.
  fit.distanceFactor = std::max(1.f, wanted / (TanHalf(fit.fieldOfView) * aspect));
  return fit;
}

}  // namespace hg
