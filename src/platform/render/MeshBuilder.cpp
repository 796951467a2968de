/*
 * Turns simple solids into flat-shaded triangles appended to the caller's vertex list. Round
 * shapes give a profile of (radius, y) points that Lathe sweeps around y, while boxes and planes
 * hand their corners straight to Quad. Both routes end in Triangle, the one place that applies the
 * placement, computes the normal and writes vertices, so a shape works in local coordinates and
 * only has to get its corner order right.
 */
#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hg {
namespace {
constexpr float kPi = std::numbers::pi_v<float>;
// Below this a triangle has no area worth drawing (the tips of cones and
// the poles of spheres produce such slivers).
constexpr float kMinArea2 = 1e-12f;
}  // namespace

void MeshBuilder::Triangle(Vec3 a, Vec3 b, Vec3 c, Vec3 colour, const PartPlacement& at) {
  Vec3 pa = at.Apply(a), pb = at.Apply(b), pc = at.Apply(c);
  // A mirroring scale turns the winding inside out; swapping two corners
  // keeps the faces pointing outward.
  if (at.scale.x * at.scale.y * at.scale.z < 0) std::swap(pb, pc);
  Vec3 n = (pb - pa).Cross(pc - pa);
  // The cross product is as long as twice the triangle's area, so this drops areas under about
  // 5e-7, measured after placement, and spares Normalized a zero vector.
  if (n.SqrLength() < kMinArea2) return;
  n = n.Normalized();
  out_.push_back({pa, n, colour});
  out_.push_back({pb, n, colour});
  out_.push_back({pc, n, colour});
}

// Splits along the diagonal from a to c, so the four corners must lie in one plane to shade as one
// face.
void MeshBuilder::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 colour, const PartPlacement& at) {
  Triangle(a, b, c, colour, at);
  Triangle(a, c, d, colour, at);
}

void MeshBuilder::Box(Vec3 size, Vec3 colour, const PartPlacement& at) {
  Vec3 h = size * 0.5f;
  auto p = [&](float sx, float sy, float sz) { return Vec3{sx * h.x, sy * h.y, sz * h.z}; };
  // Each face listed counter-clockwise as seen from outside.
  Quad(p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), p(1, -1, 1), colour, at);      // +x
  Quad(p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), p(-1, -1, -1), colour, at);  // -x
  Quad(p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), colour, at);      // +y
  Quad(p(-1, -1, 1), p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), colour, at);  // -y
  Quad(p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), p(-1, -1, 1), colour, at);      // +z
  Quad(p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), p(1, -1, -1), colour, at);  // -z
}

void MeshBuilder::Plane(Vec3 size, Vec3 colour, const PartPlacement& at) {
  float hx = size.x * 0.5f, hz = size.z * 0.5f;
  Quad({-hx, 0, -hz}, {-hx, 0, hz}, {hx, 0, hz}, {hx, 0, -hz}, colour, at);
}

void MeshBuilder::Lathe(const std::vector<Vec2>& profile, Vec3 radiusScale, int segments, Vec3 colour,
                        const PartPlacement& at) {
  segments = std::max(3, segments);
  auto point = [&](int s, Vec2 rp) {
    // The modulo brings the last column back to angle 0 exactly, so the seam closes on identical
    // points.
    float t = 2 * kPi * static_cast<float>(s % segments) / static_cast<float>(segments);
    // Radii are multiplied by radiusScale but y is taken as it stands, so profiles carry real
    // heights.
    return Vec3{rp.x * std::cos(t) * radiusScale.x, rp.y, rp.x * std::sin(t) * radiusScale.z};
  };
  for (size_t i = 0; i + 1 < profile.size(); ++i) {
    for (int s = 0; s < segments; ++s) {
      Vec3 a = point(s, profile[i]), b = point(s + 1, profile[i]);
      Vec3 c = point(s + 1, profile[i + 1]), d = point(s, profile[i + 1]);
      // Going up the profile and around +angle, this order faces outward.
      Quad(a, d, c, b, colour, at);
    }
  }
}

void MeshBuilder::Cylinder(Vec3 size, int segments, Vec3 colour, const PartPlacement& at) {
  float hy = size.y * 0.5f;
  // Bottom cap, wall and top cap in one profile. Where a radius is 0, half of each quad collapses
  // and is dropped, so 8 segments give 8 + 16 + 8 = 32 triangles.
  Lathe({{0, -hy}, {1, -hy}, {1, hy}, {0, hy}}, size * 0.5f, segments, colour, at);
}

void MeshBuilder::Disc(Vec3 size, int segments, Vec3 colour, const PartPlacement& at) {
  // The cylinder's top cap alone.
  Lathe({{1, 0}, {0, 0}}, size * 0.5f, segments, colour, at);
}

void MeshBuilder::Cone(Vec3 size, int segments, Vec3 colour, const PartPlacement& at) {
  float hy = size.y * 0.5f;
  Lathe({{0, -hy}, {1, -hy}, {0, hy}}, size * 0.5f, segments, colour, at);
}

void MeshBuilder::Sphere(Vec3 size, int segments, Vec3 colour, const PartPlacement& at) {
  segments = std::max(4, segments);
  int rings = std::max(2, segments / 2);
  std::vector<Vec2> profile;
  for (int i = 0; i <= rings; ++i) {
    float phi = kPi * static_cast<float>(i) / static_cast<float>(rings);
    profile.push_back({std::sin(phi), -std::cos(phi) * size.y * 0.5f});
  }
  Lathe(profile, size * 0.5f, segments, colour, at);
}

void MeshBuilder::Capsule(Vec3 size, int segments, Vec3 colour, const PartPlacement& at) {
  segments = std::max(4, segments);
  float hy = size.y * 0.5f;
  // Size (1, 2, 1) gives caps 0.5 high and a wall from y -0.5 to 0.5. For (2, 1, 2) hy cuts the
  // cap from 1 to 0.5, both rims meet at y 0 and the empty wall is dropped.
  float cap = std::min((size.x + size.z) * 0.25f, hy);
  int q = std::max(1, segments / 4);
  std::vector<Vec2> profile;
  for (int i = 0; i <= q; ++i) {
    float phi = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(q);
    profile.push_back({std::sin(phi), -hy + cap * (1 - std::cos(phi))});
  }
  // Counts down so that the profile keeps rising, which Lathe needs to face outward.
  for (int i = q; i >= 0; --i) {
    float phi = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(q);
    profile.push_back({std::sin(phi), hy - cap * (1 - std::cos(phi))});
  }
  Lathe(profile, size * 0.5f, segments, colour, at);
}

}  // namespace hg
