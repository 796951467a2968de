#pragma once
// How a camera keeps its width of view on a narrow screen. A view authored
// for a wide screen loses its sides when the screen is held upright; the
// view first widens its vertical angle (up to a limit, beyond which the
// picture would stretch badly near the edges) and then backs away along its
// forward until the authored horizontal angle fits across the screen.
namespace hg {

struct AspectFit {
  /// Widest vertical angle the fit widens to, in degrees.
  static constexpr float kMaxFitFov = 84;

  /// Vertical field of view to draw with, degrees.
  float fieldOfView = 60;
  /// Distance of the eye over the authored distance to what it looks at (>= 1).
  float distanceFactor = 1;

  /// The fit for a vertical `fieldOfView` (degrees, in (0, 180)) on a screen
  /// of `aspect` width over height (> 0) that must see at least
  /// `minHorizontalFov` degrees across (0 or less: no minimum, nothing changes),
  /// widening the vertical angle to at most `maxFieldOfView` degrees first.
  static AspectFit For(float fieldOfView, float minHorizontalFov, float aspect, float maxFieldOfView = kMaxFitFov);
};

}  // namespace hg
