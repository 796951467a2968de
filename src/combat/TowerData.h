#pragma once
// Tuning of a tower and of the cannonballs it fires (construction gives the
// defaults). A tower reads the aiming and firing values from its own record;
// a cannonball reads the blast values from the record on its own template.
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/TuningAsset.h"

namespace hg {

class TowerData : public TuningAsset {
 public:
  /// An enemy is a target only while its distance to the tower is below this, world units.
  float AttackRadius = 10;
  /// Seconds each turn of the head toward the target lasts.
  float HeadRotationSmoothness = 0.3f;
  /// Seconds between two shots.
  float FireDelay = 1;
  /// Muzzle effect copied at each shot (lives 1 s); may be absent.
  TemplateRef FireEffect;
  /// The cannonball copied at each shot; it carries a Cannonball component.
  TemplateRef CannonballTemplate;
  /// Radius of a cannonball's blast, world units.
  float DamageRadius = 0.5f;
  /// Effect copied where a cannonball explodes (lives 2 s); may be absent.
  TemplateRef ExplosionEffect;

  void VisitFields(FieldVisitor& v) override;
};

}  // namespace hg
