/*
 * Holds a collision shape's sizes at world scale and answers ray and sphere tests against them
 * exactly. Scaled bakes the object's scale into the stored sizes once, so the queries work on a
 * centred, unrotated shape and take no scale themselves. Raycast picks a helper by kind, and the
 * capsule's helper reuses the sphere's for its two caps. The helpers count on a direction of unit
 * length, since the ray parameter they return is used as a distance.
 */
#include "platform/physics/shapes/VolumeShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hg {
namespace {

Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

std::optional<ShapeRayHit> RaySphere(Vec3 o, Vec3 d, float r) {
  // Measured from the point of closest approach, so that a far origin does
  // not cancel away the digits of the answer.
  float along = -o.Dot(d);
  // Strictly inside only: an origin exactly on the surface goes on and can still hit at distance 0
  // when the ray points inwards.
  if (o.SqrLength() < r * r) return std::nullopt;
  Vec3 closest = o + d * along;
  // The square of half the chord the ray cuts. From (0, 0, -5) along +z with r = 1, along is 5 and
  // h2 is 1, so the entry is at 4 with normal (0, 0, -1).
  float h2 = r * r - closest.SqrLength();
  if (h2 < 0) return std::nullopt;
  float t = along - std::sqrt(h2);
  if (t < 0) return std::nullopt;
  return ShapeRayHit{t, (o + d * t) / r};
}

// Cuts the ray by the three pairs of faces: it is inside the box from the latest entry to the
// earliest exit, and the axis entered last gives the normal. With h = 0.5 on each axis, a ray from
// (-2, 0, 0) along +x enters at 1.5 with normal (-1, 0, 0).
std::optional<ShapeRayHit> RayBox(Vec3 o, Vec3 d, Vec3 h) {
  const float oa[3] = {o.x, o.y, o.z}, da[3] = {d.x, d.y, d.z}, ha[3] = {h.x, h.y, h.z};
  float enter = -std::numeric_limits<float>::infinity();
  float exit = std::numeric_limits<float>::infinity();
  int axis = -1;
  float side = 0;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to these faces never crosses them, and dividing by its direction would give
    // infinities or NaN. It misses if it starts outside the pair; otherwise this axis sets no
    // limit.
    if (std::fabs(da[i]) < 1e-12f) {
      if (std::fabs(oa[i]) > ha[i]) return std::nullopt;
      continue;
    }
    float t1 = (-ha[i] - oa[i]) / da[i];
    float t2 = (ha[i] - oa[i]) / da[i];
    if (std::min(t1, t2) > enter) {
      enter = std::min(t1, t2);
      axis = i;
      side = da[i] > 0 ? -1.f : 1.f;
    }
    exit = std::min(exit, std::max(t1, t2));
  }
  if (axis < 0 || enter > exit || enter < 0) return std::nullopt;  // a miss, or starts inside
  Vec3 n{axis == 0 ? side : 0.f, axis == 1 ? side : 0.f, axis == 2 ? side : 0.f};
  return ShapeRayHit{enter, n};
}

std::optional<ShapeRayHit> RayCapsule(Vec3 o, Vec3 d, float r, float hs) {
  // Outside the capsule means outside each of its parts, so its first entry is
  // the earliest entry into the cylinder or either cap.
  Vec3 nearest{0, std::clamp(o.y, -hs, hs), 0};
  if ((o - nearest).SqrLength() < r * r) return std::nullopt;
  std::optional<ShapeRayHit> best;
  // The squared horizontal part of the direction. A ray that is all but vertical cannot enter
  // through the side, so only the caps are tried and the divisions by a are skipped.
  float a = d.x * d.x + d.z * d.z;
  if (a > 1e-12f) {
    // The same closest-approach form in the horizontal plane.
    float along = -(o.x * d.x + o.z * d.z) / a;
    float cx = o.x + d.x * along, cz = o.z + d.z * along;
    float h2 = (r * r - cx * cx - cz * cz) / a;
    if (h2 >= 0) {
      float t = along - std::sqrt(h2);
      Vec3 p = o + d * t;
      // The cylinder is solved as if endless, so a hit counts only on the straight part; past its
      // ends the caps decide.
      if (t >= 0 && std::fabs(p.y) <= hs) best = ShapeRayHit{t, Vec3{p.x, 0, p.z} / r};
    }
  }
  for (float cy : {-hs, hs}) {
    auto cap = RaySphere(o - Vec3{0, cy, 0}, d, r);
    if (cap && (!best || cap->distance < best->distance)) best = cap;
  }
  return best;
}

}  // namespace

VolumeShape VolumeShape::Scaled(ColliderShape shape, Vec3 halfExtents, float radius, float height, Vec3 scale) {
  Vec3 k = Abs(scale);
  VolumeShape s;
  s.kind_ = shape;
  switch (shape) {
    case ColliderShape::Sphere:
      s.radius_ = std::max(kMinSize, radius * std::max({k.x, k.y, k.z}));
      break;
    case ColliderShape::Capsule:
      s.radius_ = std::max(kMinSize, radius * std::max(k.x, k.z));
      // The height includes both caps. At scale 1, height 2 and radius 0.5 leave 0.5 here; height
      // 0.8 would give -0.1 and becomes 0, a sphere.
      s.halfSegment_ = std::max(0.f, height * k.y * 0.5f - s.radius_);
      break;
    case ColliderShape::Box:
      s.half_ = {std::max(kMinSize, halfExtents.x * k.x), std::max(kMinSize, halfExtents.y * k.y),
                 std::max(kMinSize, halfExtents.z * k.z)};
      break;
  }
  return s;
}

std::optional<ShapeRayHit> VolumeShape::Raycast(Vec3 origin, Vec3 direction) const {
  switch (kind_) {
    case ColliderShape::Sphere: return RaySphere(origin, direction, radius_);
    case ColliderShape::Capsule: return RayCapsule(origin, direction, radius_, halfSegment_);
    case ColliderShape::Box: break;
  }
  return RayBox(origin, direction, half_);
}

// Finds the point of the box, or of the capsule's or sphere's core, nearest to the centre, then
// compares squared distances. A sphere of radius 1 at 1.5 from a sphere of radius 0.5 has a reach
// of 1.501 and touches.
bool VolumeShape::TouchesSphere(Vec3 center, float radius) const {
  Vec3 nearest;
  float reach = radius + kTouchSlop;
  switch (kind_) {
    case ColliderShape::Sphere:
      reach += radius_;
      break;
    case ColliderShape::Capsule:
      nearest = {0, std::clamp(center.y, -halfSegment_, halfSegment_), 0};
      reach += radius_;
      break;
    case ColliderShape::Box:
      nearest = {std::clamp(center.x, -half_.x, half_.x), std::clamp(center.y, -half_.y, half_.y),
                 std::clamp(center.z, -half_.z, half_.z)};
      break;
  }
  return (center - nearest).SqrLength() <= reach * reach;
}

}  // namespace hg
