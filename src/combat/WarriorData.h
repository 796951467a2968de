#pragma once
// Tuning of warriors (construction gives the defaults).
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/TuningAsset.h"

namespace hg {

class WarriorData : public TuningAsset {
 public:
  /// Walking speed, world units per second.
  float Speed = 3;
  /// Turning speed, degrees per second.
  float AngularSpeed = 240;
  /// The one reach, world units: rally point, start of a fight, home.
  float DistanceToTarget = 1;
  /// Base health.
  float HealthPoints = 10;
  /// Base damage per hit.
  float Damage = 1;
  /// Kept for content; nothing plays it.
  TemplateRef UpgradeEffect;
  /// Effect copied where a warrior dies (lives 2 s); may be absent.
  TemplateRef DieEffect;

  void VisitFields(FieldVisitor& v) override;
};

}  // namespace hg
