/*
 * Brings the authored anchor point into range on Awake and sorts it into a named screen edge.
 */
#include "platform/scene/UiAnchor.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/scene/Log.h"
#include "platform/scene/SceneObject.h"

namespace hg {

void UiAnchor::VisitFields(FieldVisitor& v) { v.Field("point", point_); }

void UiAnchor::Awake() {
  // NaN compares false with everything, so the range tests alone would let it through.
  if (!std::isfinite(point_.x) || !std::isfinite(point_.y) || std::fabs(point_.x) > 1 || std::fabs(point_.y) > 1) {
    Log::Warning("UiAnchor on " + Object().Name() + ": point must lie in [-1, 1] on both axes; clamping it");
    // Each axis is mended separately: (3, NaN) becomes (1, 0).
    point_ = {std::isfinite(point_.x) ? std::clamp(point_.x, -1.f, 1.f) : 0.f,
              std::isfinite(point_.y) ? std::clamp(point_.y, -1.f, 1.f) : 0.f};
  }
}

const char* UiAnchor::Edge() const {
  // Top and bottom win over the sides: a corner counter lives in the top band.
  if (point_.y >= 0.5f) return "top";
  if (point_.y <= -0.5f) return "bottom";
  if (point_.x <= -0.5f) return "left";
  if (point_.x >= 0.5f) return "right";
  // Both axes lie strictly within half of the centre, such as (0.2, -0.3).
  return "";
}

}  // namespace hg
