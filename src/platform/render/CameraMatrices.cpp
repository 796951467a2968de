#include "platform/render/CameraMatrices.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace hg {
namespace {

// The game looks along +z with y up; OpenGL's eye space looks along -z. The
// rows are the camera's axes with forward negated.
glm::mat4 ViewFrom(Vec3 position, Quat rotation) {
  Vec3 r = rotation * Vec3::Right(), u = rotation * Vec3::Up(), f = rotation * Vec3::Forward();
  glm::mat4 v(1);
  v[0][0] = r.x; v[1][0] = r.y; v[2][0] = r.z;
  v[0][1] = u.x; v[1][1] = u.y; v[2][1] = u.z;
  v[0][2] = -f.x; v[1][2] = -f.y; v[2][2] = -f.z;
  v[3][0] = -r.Dot(position);
  v[3][1] = -u.Dot(position);
  v[3][2] = f.Dot(position);
  return v;
}

}  // namespace

CameraMatrices CameraMatrices::Perspective(Vec3 position, Quat rotation, float fieldOfView, float nearClip,
                                           float farClip, Vec2 viewport) {
  CameraMatrices m;
  m.view = ViewFrom(position, rotation);
  m.projection = glm::perspective(glm::radians(fieldOfView), viewport.x / viewport.y, nearClip, farClip);
  m.viewProjection = m.projection * m.view;
  return m;
}

CameraMatrices CameraMatrices::LightView(Vec3 centre, float radius, Vec3 direction) {
  Vec3 d = direction.Normalized();
  // Any up works for an orthographic view; pick one not parallel to the light.
  Vec3 up = std::fabs(d.y) > 0.99f ? Vec3::Forward() : Vec3::Up();
  CameraMatrices m;
  m.view = ViewFrom(centre - d * (radius * 2), Quat::LookRotation(d, up));
  m.projection = glm::ortho(-radius, radius, -radius, radius, radius * 0.5f, radius * 3.5f);
  m.viewProjection = m.projection * m.view;
  return m;
}

Vec3 CameraMatrices::ToScreen(Vec3 world, Vec2 viewport) const {
  glm::vec4 c = viewProjection * glm::vec4(world.x, world.y, world.z, 1);
  glm::vec3 ndc = glm::vec3(c) / c.w;
  return {(ndc.x + 1) * 0.5f * viewport.x, (ndc.y + 1) * 0.5f * viewport.y, (ndc.z + 1) * 0.5f};
}

glm::mat4 ModelMatrix(Vec3 position, Quat rotation, Vec3 scale) {
  glm::mat4 m = glm::translate(glm::mat4(1), ToGlm(position));
  m = m * glm::mat4_cast(glm::quat(rotation.w, rotation.x, rotation.y, rotation.z));
  return glm::scale(m, ToGlm(scale));
}

}  // namespace hg
