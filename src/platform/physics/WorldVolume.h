#pragma once
// A volume as the physics world keeps it: its proxy flags, the shape it
// asked for and has at its object's scale, and its Bullet object.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/physics/PhysicsProxy.h"
#include "platform/physics/ShapeSpec.h"
#include "platform/physics/shapes/VolumeShape.h"
#include "platform/scene/Math.h"

class btCollisionObject;
class btCollisionShape;

namespace hg {

class Collider;

// Each physics step reads the first two cache lines of every volume that
// follows its node (its placement and Bullet object); what pairs, entries
// and the world's lists read lies after them.
struct alignas(64) WorldVolume final : PhysicsProxy {
  WorldVolume() : PhysicsProxy(Kind::Volume) {}
  bool isStatic = false;  // the collider's IsStatic as it entered the world
  bool inBullet = false;  // false until the node gives a finite placement
  bool placed = false;    // a static volume has had its second placement
  bool badPoseReported = false;
  // Its Bullet object was placed anew, got a shape or entered the world
  // since the broadphase last took its bounds (VolumeWorld); set through
  // StaleBounds::Mark, which lists it.
  bool boundsStale = false;
  bool staleListed = false;  // in its world's StaleBounds list
  std::unique_ptr<btCollisionShape> shape;  // outlives the object, which points at it
  std::unique_ptr<btCollisionObject> object;
  Vec3 scale = Vec3::One();  // the object scale the shape was made for
  ShapeSpec spec;
  VolumeShape dims;
  Collider* collider = nullptr;  // registered from OnEnable to OnDisable
  std::uint64_t serial = 0;
  std::size_t index = 0;  // in the world's list of volumes
};

}  // namespace hg
