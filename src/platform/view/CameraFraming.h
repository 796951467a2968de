#pragma once
// How the view camera frames the world on each shape of screen. A phone
// held upright sees a narrow, tall strip of ground; a wide window a broad,
// shallow one. Each stop of a framing names, for one screen aspect, the
// pitch to look down at, how much wider or narrower the vertical angle is
// than the camera's own, and how far the eye stands from what it looks at
// (a factor on the authored distance). Between stops the values blend by
// the logarithm of the aspect; beyond the first and last they hold.
#include <optional>
#include <vector>

#include "platform/scene/FieldVisitor.h"

namespace hg {

struct FramingStop : Record {
  /// Screen width over height this stop is for (> 0).
  float aspect = 16.f / 9.f;
  /// Degrees below level the view looks down at, in (0, 90].
  float pitch = 50;
  /// Factor on the camera's own vertical angle, in [0.25, 2].
  float fieldOfView = 1;
  /// Factor on the distance from the eye to what it looks at, in [0.25, 4].
  float distance = 1;

  void VisitFields(FieldVisitor& v) override;
};

struct Framing {
  /// Degrees below level; empty when no framing is authored (the node's own pitch holds).
  std::optional<float> pitch;
  float fieldOfViewFactor = 1;
  float distanceFactor = 1;

  /// The framing of `stops` (sorted by aspect, each valid) on a screen of
  /// `aspect` width over height; no stops, or a bad aspect, give no change.
  static Framing At(const std::vector<FramingStop>& stops, float aspect);
  /// True when `stops` are valid and sorted by rising aspect; else `problem` says why.
  static bool Valid(const std::vector<FramingStop>& stops, std::string* problem);
};

}  // namespace hg
