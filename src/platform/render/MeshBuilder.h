#pragma once
// Appends low-poly primitives to a vertex list as flat-shaded triangles.
// Every primitive is fitted into the box `size` (full extents on x, y, z)
// centred on the origin, then scaled, turned and moved by `placement`.
#include <vector>

#include "platform/scene/Math.h"
#include "platform/render/ModelMesh.h"

namespace hg {

/// Where a primitive goes: model-space position, rotation and a scale.
struct PartPlacement {
  Vec3 position;
  Quat rotation;
  Vec3 scale = Vec3::One();
  Vec3 Apply(Vec3 p) const { return position + rotation * p.Scale(scale); }
};

class MeshBuilder {
 public:
  explicit MeshBuilder(std::vector<MeshVertex>& out) : out_(out) {}

  /// A box of full extents `size`.
  void Box(Vec3 size, Vec3 colour, const PartPlacement& at);
  /// A flat rectangle of size.x by size.z facing up (+y); size.y is ignored.
  void Plane(Vec3 size, Vec3 colour, const PartPlacement& at);
  /// An upright cylinder (axis y) with `segments` sides (at least 3).
  void Cylinder(Vec3 size, int segments, Vec3 colour, const PartPlacement& at);
  /// A flat polygon of `segments` sides (at least 3) facing up (+y), size.x by
  /// size.z across; size.y is ignored. A patch of ground at a sixth of a
  /// flat cylinder's cost.
  void Disc(Vec3 size, int segments, Vec3 colour, const PartPlacement& at);
  /// An upright cone, base at -size.y/2, tip at +size.y/2.
  void Cone(Vec3 size, int segments, Vec3 colour, const PartPlacement& at);
  /// A sphere fitted into `size`, `segments` around and segments/2 rings.
  void Sphere(Vec3 size, int segments, Vec3 colour, const PartPlacement& at);
  /// An upright capsule: total height size.y, hemispherical caps of the
  /// x/z radius (the caps shrink when the height is less than the width).
  void Capsule(Vec3 size, int segments, Vec3 colour, const PartPlacement& at);

 private:
  /// One triangle in local coordinates, placed and given its face normal.
  void Triangle(Vec3 a, Vec3 b, Vec3 c, Vec3 colour, const PartPlacement& at);
  void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 colour, const PartPlacement& at);
  /// A surface of revolution around y from (radius, y) profile points, bottom to top.
  void Lathe(const std::vector<Vec2>& profile, Vec3 radiusScale, int segments, Vec3 colour, const PartPlacement& at);

  std::vector<MeshVertex>& out_;
};

}  // namespace hg
