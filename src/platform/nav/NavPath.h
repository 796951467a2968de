#pragma once
// What a path query found: whether the goal can be reached and the corner
// points of the way there.
#include <vector>

#include "platform/scene/Math.h"

namespace hg {

/// How a path relates to the destination asked for.
enum class NavPathStatus {
  /// The path ends at the destination (or its nearest surface point).
  Complete,
  /// The destination cannot be reached; the path ends as near to it as the surface allows.
  Partial,
  /// No path: no destination, no surface, or nothing of the surface is near.
  Invalid,
};

/// A path over the baked surface.
struct NavPath {
  NavPathStatus Status = NavPathStatus::Invalid;
  /// From the start point to the end point, turning points in between (world space).
  std::vector<Vec3> Corners;
  /// Length of the corner line in metres.
  float Length() const;
};

}  // namespace hg
