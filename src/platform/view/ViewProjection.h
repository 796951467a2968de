#pragma once
// The perspective of a view camera as plain math: mapping world points to
// screen pixels and screen pixels to rays. Screen pixels have (0, 0) at the
// bottom-left corner, x to the right and y up; the camera looks along its
// forward (+z) with its up (+y) toward the top of the screen.
#include "platform/scene/Math.h"
#include "platform/view/Ray.h"

namespace hg {

class ViewProjection {
 public:
  /// `fieldOfView` is the vertical angle in degrees, in (0, 180); clip
  /// distances satisfy 0 < nearClip < farClip; viewport is in pixels, > 0.
  ViewProjection(Vec3 position, Quat rotation, float fieldOfView, float nearClip, float farClip, Vec2 viewport);

  /// Screen x, y in pixels and z = depth along the camera's forward in world
  /// units; a point behind the camera gives z < 0 (x, y then mirrored).
  Vec3 WorldToScreen(Vec3 world) const;
  /// The ray from the near plane through screen pixel `screen` (pixels
  /// outside the viewport give rays outside the view, still valid).
  Ray ScreenToRay(Vec2 screen) const;
  /// True when `world` is within the viewport and between the clip planes.
  bool IsOnScreen(Vec3 world) const;

  Vec2 Viewport() const { return viewport_; }

 private:
  Vec3 position_;
  Vec3 right_, up_, forward_;
  float tanHalfFov_;
  float aspect_;
  float nearClip_, farClip_;
  Vec2 viewport_;
};

}  // namespace hg
