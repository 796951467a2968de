/*
 * Derives world placement by walking up the parents on each call; nothing is cached, so a changed
 * local value shows in all descendants at once. The world setters convert into the parent's space
 * and store only local values.
 */
#include "platform/scene/SceneNode.h"

#include <algorithm>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace hg {

Vec3 SceneNode::Position() const {
  if (!parent_) return localPosition_;
  return parent_->Node().TransformPoint(localPosition_);
}

Quat SceneNode::Rotation() const {
  if (!parent_) return localRotation_;
  return (parent_->Node().Rotation() * localRotation_).Normalized();
}

Vec3 SceneNode::LossyScale() const {
  if (!parent_) return localScale_;
  return parent_->Node().LossyScale().Scale(localScale_);
}

Vec3 SceneNode::TransformPoint(Vec3 local) const {
  return Position() + Rotation() * local.Scale(LossyScale());
}

Vec3 SceneNode::InverseTransformPoint(Vec3 world) const {
  Vec3 s = LossyScale();
  Vec3 v = Rotation().Inverse() * (world - Position());
  // Undoes TransformPoint: with scale 2 at position 10 and no rotation, 3 maps to 16 and back to
  // 3. An axis scaled to 0 yields 0 instead of a division by zero.
  return {s.x != 0 ? v.x / s.x : 0, s.y != 0 ? v.y / s.y : 0, s.z != 0 ? v.z / s.z : 0};
}

void SceneNode::SetPosition(Vec3 p) {
  localPosition_ = parent_ ? parent_->Node().InverseTransformPoint(p) : p;
}

void SceneNode::SetRotation(Quat r) {
  localRotation_ = parent_ ? (parent_->Node().Rotation().Inverse() * r).Normalized() : r.Normalized();
}

void SceneNode::SetParent(SceneObject* parent, bool keepWorld) {
  if (parent == parent_) return;
  // Read before the links change, as both derive from the old parent.
  Vec3 worldPos = Position();
  Quat worldRot = Rotation();
  if (parent_) std::erase(parent_->Node().children_, &owner_);
  parent_ = parent;
  if (parent_) parent_->Node().children_.push_back(&owner_);
  if (keepWorld) {
    SetPosition(worldPos);
    SetRotation(worldRot);
  }
  owner_.GetScene().OnParentChanged(owner_);
}

}  // namespace hg
