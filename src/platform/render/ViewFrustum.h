#pragma once
// The six planes bounding what a view-projection matrix shows, for
// skipping models that cannot appear in the picture.
#include <array>

#include <glm/glm.hpp>

namespace hg {

class ViewFrustum {
 public:
  /// The frustum of `viewProjection` (OpenGL clip space, -w..w on every axis).
  explicit ViewFrustum(const glm::mat4& viewProjection);
  /// True unless the sphere at `centre` (world units) of `radius` >= 0 lies
  /// wholly outside one plane; a sphere near a corner may be kept.
  bool Sees(const glm::vec3& centre, float radius) const;

 private:
  // Each plane as (normal, distance) with the inside where dot(n, p) + d >= 0.
  std::array<glm::vec4, 6> planes_;
};

}  // namespace hg
