#pragma once
// What the world's filters know about each thing in it (a volume or a body),
// and the rule of which two things the world looks at together.
#include <cstdint>
#include <limits>

#include "platform/physics/CollisionLayers.h"

namespace hg {

class SceneObject;

struct PhysicsProxy {
  enum class Kind : std::uint8_t { Volume, Body };
  explicit PhysicsProxy(Kind k) : kind(k) {}
  Kind kind;
  const SceneObject* owner = nullptr;
  bool trigger = false;          // volume: reports entries, pushes nothing
  LayerMask layer = 1;           // volume: its collision layer's bit
  LayerMask mask = kEveryLayer;  // volume: the layers it meets
  bool onBody = false;           // volume: its object has a body, which does the pushing
  bool ridesStep = false;        // volume: a simulated body (its object's or a parent's) may move it this step
  // volume: how far apart its surface and another's may stand while a contact
  // point between them is still kept (Bullet's breaking threshold for its
  // shape); unknown until its shape is made.
  float contactReach = std::numeric_limits<float>::infinity();
  bool dynamic = false;          // body: simulated rather than following its node
  bool solid = false;            // body: has solid volumes, pushes and is pushed

  /// Whether the world looks at this and `other` together: volumes meet
  /// volumes for trigger entries (one a trigger, each seeing the other's
  /// layer), bodies meet solid things for the simulation; nothing meets its
  /// own object.
  bool Meets(const PhysicsProxy& other) const { return owner != other.owner && KindsMeet(other); }
  /// Meets, for things of two different objects: what the flags alone allow.
  bool KindsMeet(const PhysicsProxy& other) const;
  /// Whether the two have the same flags (kind, trigger, layers, body flags):
  /// they meet the same things.
  bool SameKind(const PhysicsProxy& other) const;
};

}  // namespace hg
