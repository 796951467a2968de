#pragma once
// Easing curves: how a tween's progress through its duration maps to the
// share of the way covered.

namespace hg {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  OutCubic,
  /// The game's default: quick start, gentle arrival.
  Default = OutQuad,
};

/// The eased share for time share `t`: 0 at t <= 0, 1 at t >= 1, in [0, 1] between.
float EaseValue(Ease ease, float t);

}  // namespace hg
