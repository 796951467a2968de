#include "platform/view/ViewProjection.h"

#include <cassert>
#include <cmath>
#include <numbers>

namespace hg {
namespace {
// Points on the camera's own plane have no projection; dividing by a tiny
// depth of the right sign keeps the result finite instead of inf or NaN.
constexpr float kMinDepth = 1e-6f;
}  // namespace

ViewProjection::ViewProjection(Vec3 position, Quat rotation, float fieldOfView, float nearClip, float farClip,
                               Vec2 viewport)
    : position_(position),
      right_(rotation * Vec3::Right()),
      up_(rotation * Vec3::Up()),
      forward_(rotation * Vec3::Forward()),
      tanHalfFov_(std::tan(fieldOfView * std::numbers::pi_v<float> / 360.f)),
      aspect_(viewport.x / viewport.y),
      nearClip_(nearClip),
      farClip_(farClip),
      viewport_(viewport) {
  assert(fieldOfView > 0 && fieldOfView < 180 && "field of view must be in (0, 180) degrees");
  assert(nearClip > 0 && farClip > nearClip && "clip planes must satisfy 0 < near < far");
  assert(viewport.x > 0 && viewport.y > 0 && "viewport must have a positive size");
}

Vec3 ViewProjection::WorldToScreen(Vec3 world) const {
  Vec3 d = world - position_;
  float depth = d.Dot(forward_);
  float w = std::fabs(depth) < kMinDepth ? std::copysign(kMinDepth, depth) : depth;
  float ndcX = d.Dot(right_) / (w * tanHalfFov_ * aspect_);
  float ndcY = d.Dot(up_) / (w * tanHalfFov_);
  return {(ndcX + 1.f) * 0.5f * viewport_.x, (ndcY + 1.f) * 0.5f * viewport_.y, depth};
}

Ray ViewProjection::ScreenToRay(Vec2 screen) const {
  float ndcX = 2.f * screen.x / viewport_.x - 1.f;
  float ndcY = 2.f * screen.y / viewport_.y - 1.f;
  // One unit of depth along forward: scaling by the near distance lands the
  // origin exactly on the near plane.
  Vec3 v = right_ * (ndcX * tanHalfFov_ * aspect_) + up_ * (ndcY * tanHalfFov_) + forward_;
  return {position_ + v * nearClip_, v.Normalized()};
}

bool ViewProjection::IsOnScreen(Vec3 world) const {
  Vec3 s = WorldToScreen(world);
  return s.z >= nearClip_ && s.z <= farClip_ && s.x >= 0 && s.x <= viewport_.x && s.y >= 0 && s.y <= viewport_.y;
}

}  // namespace hg
