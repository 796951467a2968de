#include "platform/render/ViewFrustum.h"

namespace hg {

ViewFrustum::ViewFrustum(const glm::mat4& m) {
  // A clip-space point is inside when -w <= x, y, z <= w; each bound is a
  // plane made of the matrix's last row plus or minus one of the others.
  glm::vec4 row[4];
  for (int i = 0; i < 4; ++i) row[i] = {m[0][i], m[1][i], m[2][i], m[3][i]};
  for (int axis = 0; axis < 3; ++axis) {
    planes_[static_cast<size_t>(axis * 2)] = row[3] + row[axis];
    planes_[static_cast<size_t>(axis * 2 + 1)] = row[3] - row[axis];
  }
  for (glm::vec4& p : planes_) {
    float len = glm::length(glm::vec3(p));
    if (len > 0) p /= len;
  }
}

bool ViewFrustum::Sees(const glm::vec3& centre, float radius) const {
  for (const glm::vec4& p : planes_) {
    if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
  }
  return true;
}

}  // namespace hg
