#pragma once
// Marks a static object (a house, a wall, a tree) as solid for navigation: a
// box the agents walk around. Read once when the surface is baked; moving the
// object afterwards changes nothing.
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/nav/NavBuildInput.h"

namespace hg {

class NavObstacle final : public Component {
 public:
  void VisitFields(FieldVisitor& v) override;
  void Awake() override;

  /// Box edge lengths in the object's own space, metres (scaled with the node).
  Vec3 Size() const { return size_; }
  void SetSize(Vec3 size) { size_ = size; }
  /// Box centre in the object's own space.
  Vec3 Center() const { return center_; }
  void SetCenter(Vec3 center) { center_ = center; }

  /// The box in world space: placed, turned and scaled with the node.
  NavBox WorldBox() const;

 private:
  friend class NavSystem;
  Vec3 size_ = Vec3::One();
  Vec3 center_;
  int bakeSerial_ = -1;  // the NavSystem bake that included this obstacle
};

}  // namespace hg
