#pragma once
// The GPU's view of the scene: view and projection matrices built the same
// way as the game's ViewProjection (x right, y up, looking along +z), so a
// point drawn by the GPU and a point projected by the game for a label or
// a tap land on the same pixel.
#include <glm/glm.hpp>

#include "platform/scene/Math.h"

namespace hg {

struct CameraMatrices {
  glm::mat4 view{1};
  glm::mat4 projection{1};
  glm::mat4 viewProjection{1};

  /// A perspective camera at `position` looking along `rotation`'s forward;
  /// `fieldOfView` vertical in degrees, clip distances 0 < near < far.
  static CameraMatrices Perspective(Vec3 position, Quat rotation, float fieldOfView, float nearClip, float farClip,
                                    Vec2 viewport);
  /// An orthographic view along `direction` (need not be unit length, not
  /// zero) covering a sphere of `radius` around `centre`: the sun's view
  /// for the shadow map.
  static CameraMatrices LightView(Vec3 centre, float radius, Vec3 direction);

  /// Pixel (y up) and depth in [0, 1] where the GPU draws `world` on a
  /// viewport of `viewport` pixels; z outside [0, 1] means clipped.
  Vec3 ToScreen(Vec3 world, Vec2 viewport) const;
};

/// The matrix placing a model at `position`, turned by `rotation`, scaled by `scale`.
glm::mat4 ModelMatrix(Vec3 position, Quat rotation, Vec3 scale);
inline glm::vec3 ToGlm(Vec3 v) { return {v.x, v.y, v.z}; }

}  // namespace hg
