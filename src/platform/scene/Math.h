#pragma once
// Small float vector and rotation types the whole game uses. y is up in the
// world; screen positions are pixels with y up.
#include <cmath>

namespace hg {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  /// Component-wise product (scales).
  constexpr Vec3 Scale(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
  constexpr float Dot(Vec3 o) const { return x * o.x + y * o.y + z * o.z; }
  constexpr Vec3 Cross(Vec3 o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
  float Length() const { return std::sqrt(Dot(*this)); }
  constexpr float SqrLength() const { return Dot(*this); }
  /// Unit vector in the same direction; the zero vector stays zero.
  Vec3 Normalized() const { float l = Length(); return l > 1e-12f ? *this / l : Vec3{}; }
  bool IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
  static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
  static constexpr Vec3 Up() { return {0, 1, 0}; }
  static constexpr Vec3 Forward() { return {0, 0, 1}; }
  static constexpr Vec3 Right() { return {1, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
};

/// A rotation as a unit quaternion (x, y, z, w). Forward is +z.
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr bool operator==(const Quat&) const = default;

  static constexpr Quat Identity() { return {}; }
  /// Rotation of `degrees` about unit `axis`.
  static Quat AngleAxis(float degrees, Vec3 axis);
  /// From Euler angles in degrees, applied z, then x, then y (yaw last).
  static Quat Euler(float xDeg, float yDeg, float zDeg);
  /// Rotation whose forward (+z) points along `forward`, up kept near `up`.
  static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
  /// Spherical interpolation, t in [0, 1].
  static Quat Slerp(Quat a, Quat b, float t);
  /// Angle between two rotations in degrees, in [0, 180].
  static float Angle(Quat a, Quat b);
  /// Turns `from` toward `to` by at most `maxDegrees`.
  static Quat RotateTowards(Quat from, Quat to, float maxDegrees);

  Quat operator*(Quat o) const;
  Vec3 operator*(Vec3 v) const;
  Quat Inverse() const { return {-x, -y, -z, w}; }
  Quat Normalized() const;
  /// Euler angles in degrees (x, y, z), the inverse of Euler().
  Vec3 EulerAngles() const;
  bool IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(w); }
};

}  // namespace hg
