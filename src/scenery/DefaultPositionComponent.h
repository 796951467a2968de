#pragma once
// A rally marker: hands out random points in a square around itself.
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace hg {

class DefaultPositionComponent : public Component {
 public:
  /// A new point on every call: the marker's world position moved by dx then
  /// dz, each uniform in [-radius, radius]; y is the marker's own.
  Vec3 GetRandomPositionWithinRadius() const;
  /// Half the side of the square, world units (0 unless authored).
  float Radius() const { return radius; }
  void SetRadius(float r) { radius = r; }

  void VisitFields(FieldVisitor& v) override;

 private:
  float radius = 0;
};

}  // namespace hg
