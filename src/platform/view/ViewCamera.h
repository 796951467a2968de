#pragma once
// The scene's view camera: a perspective looking along its node's forward.
// Position and rotation come from the node; the window host sets the viewport
// to the drawable size (headless runs keep 1280 x 720). On a screen too
// narrow for the authored width of view the projection widens and backs
// away (see AspectFit), so every caller (drawing, labels, taps) sees the same.
// An authored framing (CameraFraming) first sets the pitch, the angle and the
// distance for the screen's shape; the view keeps looking at the ground the
// node looks at, so panning and the tutorial's stops frame the same places.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/view/AspectFit.h"
#include "platform/view/CameraFraming.h"
#include "platform/view/Ray.h"
#include "platform/view/ViewProjection.h"

namespace hg {

class Scene;

class ViewCamera : public Component {
 public:
  /// The tag that marks the scene's main camera.
  static constexpr const char* kMainCameraTag = "MainCamera";

  /// The camera on an active object tagged "MainCamera", else the first
  /// camera on an active object; nullptr when the scene has none.
  static ViewCamera* Main(Scene& scene);

  /// Vertical field of view in degrees.
  float FieldOfView() const { return fieldOfView_; }
  /// Clamped into [1, 179] degrees; a non-finite value is refused with a warning.
  void SetFieldOfView(float degrees);
  float NearClip() const { return nearClip_; }
  float FarClip() const { return farClip_; }
  /// Needs 0 < nearClip < farClip; other values are refused with a warning.
  void SetClipPlanes(float nearClip, float farClip);
  /// Narrowest horizontal angle of view in degrees, 0 for none: on a screen
  /// too narrow for it the view widens, then backs away (AspectFit).
  /// Clamped into [0, 170] degrees; a non-finite value turns the fit off.
  void SetMinHorizontalFov(float degrees) {
    minHorizontalFov_ = degrees >= 0 ? (degrees > 170 ? 170 : degrees) : 0;  // NaN fails the first test
  }
  /// Stops of the framing by screen shape, sorted by aspect (empty: none).
  const std::vector<FramingStop>& FramingStops() const { return framing_; }
  /// Replaces the framing; invalid or unsorted stops are refused with a warning.
  void SetFraming(std::vector<FramingStop> stops);
  /// The fit of the view to the current viewport: the framing's angle and
  /// distance, then widened and backed away to the minimum horizontal angle.
  AspectFit Fit() const;
  /// The rotation the view looks with: the node's, pitched as the framing
  /// says for the current viewport (the node's own when no framing applies).
  Quat ViewRotation() const;
  /// Where the projection looks from: the ground point the node looks at
  /// (y = 0), backed away along the view's forward by the node's distance to
  /// it times the fit's factor; the node's position when nothing changes.
  Vec3 EyePosition() const;
  /// Viewport size in pixels.
  Vec2 Viewport() const { return viewport_; }
  /// Needs a positive, finite size; other sizes are refused with a warning.
  void SetViewport(Vec2 pixels);

  /// The projection at the node's current world placement.
  ViewProjection Projection() const;
  /// Ray from the near plane through screen pixel `screen` (y up, (0, 0) bottom-left).
  Ray ScreenPointToRay(Vec2 screen) const;
  /// Screen pixels (x, y) and depth in front of the camera (z; negative behind).
  Vec3 WorldToScreenPoint(Vec3 world) const;
  /// True when `world` lies inside the viewport between the clip planes.
  bool IsOnScreen(Vec3 world) const;

  void Awake() override;
  void VisitFields(FieldVisitor& v) override;

 private:
  void Sanitise();

  Framing CurrentFraming() const;

  float fieldOfView_ = 60;
  float minHorizontalFov_ = 0;
  float nearClip_ = 0.3f;
  float farClip_ = 1000;
  Vec2 viewport_{1280, 720};
  std::vector<FramingStop> framing_;
};

}  // namespace hg
