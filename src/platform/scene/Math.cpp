/*
 * Builds, combines and applies rotations held as quaternions, taking and returning degrees but
 * computing in radians. AngleAxis underlies Euler and its inverse, EulerAngles, while
 * RotateTowards measures with Angle and steps with Slerp. LookRotation and Normalized fall back to
 * the identity when the input is too short to give a direction.
 */
#include "platform/scene/Math.h"

#include <algorithm>
#include <numbers>

namespace hg {
namespace {
constexpr float kDeg2Rad = std::numbers::pi_v<float> / 180.f;
constexpr float kRad2Deg = 180.f / std::numbers::pi_v<float>;
}  // namespace

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  Vec3 a = axis.Normalized();
  float h = degrees * kDeg2Rad * 0.5f;
  float s = std::sin(h);
  return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

// The right factor acts first: a vector turns about Z, then X, then Y. EulerAngles relies on this
// order.
Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
  return AngleAxis(yDeg, Vec3::Up()) * AngleAxis(xDeg, Vec3::Right()) * AngleAxis(zDeg, Vec3::Forward());
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.Normalized();
  if (f.SqrLength() < 1e-12f) return Identity();
  Vec3 r = up.Cross(f).Normalized();
  if (r.SqrLength() < 1e-12f) {  // forward is parallel to up: pick any right
    r = Vec3::Right();
  }
  Vec3 u = f.Cross(r);
  // Rotation matrix columns r, u, f -> quaternion.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quat q;
  // Each case solves first for a component that is not near zero, because s is four times it and
  // divides the rest. A half turn about Y has diagonal -1, 1, -1: the trace is -1, the third case
  // runs, s is 4 and y is 1.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.f) * 2.f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.f + m00 - m11 - m22) * 2.f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.f + m11 - m00 - m22) * 2.f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.f + m22 - m00 - m11) * 2.f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
  t = std::clamp(t, 0.f, 1.f);
  float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // q and -q are the same rotation; flipping one takes the shorter way round.
  if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
  // Nearly equal rotations make sin(th) almost zero, so blend linearly and renormalise instead of
  // dividing by it.
  if (d > 0.9995f) {
    Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    return r.Normalized();
  }
  float th = std::acos(d);
  float s = std::sin(th);
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.Normalized();
}

float Quat::Angle(Quat a, Quat b) {
  // The absolute value treats q and -q as equal, so the result lies between 0 and 180. The min
  // below stops rounding past 1 from making acos return NaN.
  float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  return 2.f * std::acos(std::min(d, 1.f)) * kRad2Deg;
}

Quat Quat::RotateTowards(Quat from, Quat to, float maxDegrees) {
  float angle = Angle(from, to);
  // Returning early lands exactly on the target and avoids dividing by a zero angle. Otherwise, 90
  // degrees apart with a limit of 30 gives t = 1/3.
  if (angle <= 1e-4f || angle <= maxDegrees) return to;
  return Slerp(from, to, maxDegrees / angle);
}

Quat Quat::operator*(Quat o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Holds for unit quaternions only; any other length also distorts the vector.
Vec3 Quat::operator*(Vec3 v) const {
  Vec3 u{x, y, z};
  Vec3 t = u.Cross(v) * 2.f;
  return v + t * w + u.Cross(t);
}

Quat Quat::Normalized() const {
  float l = std::sqrt(x * x + y * y + z * z + w * w);
  if (l < 1e-12f) return Identity();
  return {x / l, y / l, z / l, w / l};
}

// The angles may differ from those given to Euler() yet mean the same rotation: (100, 0, 0) comes
// back as about 80, 180, 180, give or take the sign of the half turns.
Vec3 Quat::EulerAngles() const {
  // Inverse of Euler(): q = Y * X * Z.
  Vec3 f = *this * Vec3::Forward();
  Vec3 u = *this * Vec3::Up();
  float xr = std::asin(std::clamp(-f.y, -1.f, 1.f));
  float yr = std::atan2(f.x, f.z);
  // Rebuild the rotation without its Z turn, then measure how far the real up vector has rolled
  // from that one.
  Quat yx = AngleAxis(yr * kRad2Deg, Vec3::Up()) * AngleAxis(xr * kRad2Deg, Vec3::Right());
  Vec3 u0 = yx * Vec3::Up();
  Vec3 r0 = yx * Vec3::Right();
  float zr = std::atan2(-u.Dot(r0), u.Dot(u0));
  return {xr * kRad2Deg, yr * kRad2Deg, zr * kRad2Deg};
}

}  // namespace hg
