#pragma once
// The placement of a scene object: local position, rotation and scale under
// an optional parent; world values are derived.
#include <vector>

#include "platform/scene/Math.h"

namespace hg {

class SceneObject;

class SceneNode {
 public:
  explicit SceneNode(SceneObject& owner) : owner_(owner) {}
  SceneNode(const SceneNode&) = delete;
  SceneNode& operator=(const SceneNode&) = delete;

  SceneObject& Owner() const { return owner_; }
  /// The parent's object, or nullptr for a root.
  SceneObject* Parent() const { return parent_; }
  const std::vector<SceneObject*>& Children() const { return children_; }

  Vec3 LocalPosition() const { return localPosition_; }
  Quat LocalRotation() const { return localRotation_; }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalPosition(Vec3 p) { localPosition_ = p; }
  void SetLocalRotation(Quat r) { localRotation_ = r.Normalized(); }
  void SetLocalScale(Vec3 s) { localScale_ = s; }

  Vec3 Position() const;
  Quat Rotation() const;
  /// World scale, ignoring rotation skew (product of local scales).
  Vec3 LossyScale() const;
  Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
  Vec3 Right() const { return Rotation() * Vec3::Right(); }
  Vec3 Up() const { return Rotation() * Vec3::Up(); }
  /// Moves the node so that its world position is `p`.
  void SetPosition(Vec3 p);
  void SetRotation(Quat r);
  /// Maps a point from this node's space to the world.
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  /// Re-parents under `parent` (nullptr: root). With keepWorld the world
  /// placement is kept, otherwise the local one.
  void SetParent(SceneObject* parent, bool keepWorld = true);

 private:
  friend class Scene;
  // What a world placement reads (the parent and the local placement) lies
  // together, on one cache line of the object that holds the node.
  SceneObject& owner_;
  SceneObject* parent_ = nullptr;  // the scene keeps parent and children in step
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_ = Vec3::One();
  std::vector<SceneObject*> children_;
};

}  // namespace hg
