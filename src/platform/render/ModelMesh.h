#pragma once
// A model turned into triangles on the CPU: flat-shaded vertices (each face
// its own normal) grouped by the part of the body they animate with, plus
// the model's own motion (effects, hints). Built by ModelLibrary from the
// descriptions in assets/models/.
#include <string>
#include <vector>

#include "platform/scene/Math.h"

namespace hg {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec3 colour;
};

/// Triangles that move together; the body animations turn a group about its pivot.
struct MeshGroup {
  /// "" for the body; "armR", "armL", "legR", "legL", "head" animate.
  std::string name;
  /// Model-space point the group turns about.
  Vec3 pivot;
  /// Three vertices per triangle, counter-clockwise seen from outside.
  std::vector<MeshVertex> vertices;
};

/// How a whole model moves by itself over its life, whatever drives its object.
struct ModelMotion {
  enum class Kind { None, Bob, Spin, Expand, Burst };
  Kind kind = Kind::None;
  /// Seconds; Expand and Burst play once over it, Bob repeats with it.
  float duration = 1;
  /// Bob: height in world units. Spin: degrees per second. Expand: start scale.
  float amount = 0.3f;
  /// Expand: end scale.
  float to = 1;
  /// Burst: copies of the mesh thrown outward.
  int count = 12;
  /// Burst: initial speed in units per second, upward bias in [0, 1], gravity.
  float speed = 3, up = 0.6f, gravity = 9.8f;
  /// Expand and Burst: the alpha falls to 0 over the duration.
  bool fade = true;
};

struct ModelMesh {
  std::string name;
  std::vector<MeshGroup> groups;
  ModelMotion motion;
  /// Model-space bounds of every vertex (zero when empty).
  Vec3 boundsMin, boundsMax;

  size_t VertexCount() const;
  /// The group named `name`, or nullptr.
  const MeshGroup* FindGroup(const std::string& name) const;
};

}  // namespace hg
