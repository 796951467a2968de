/*
 * Publishes the warrior record's values by name, unchecked; Warrior copies health and damage from
 * them at each enable.
 */
#include "combat/WarriorData.h"

namespace hg {

void WarriorData::VisitFields(FieldVisitor& v) {
  v.Field("Speed", Speed);
  v.Field("AngularSpeed", AngularSpeed);
  v.Field("DistanceToTarget", DistanceToTarget);
  v.Field("HealthPoints", HealthPoints);
  v.Field("Damage", Damage);
  v.Field("UpgradeEffect", UpgradeEffect);
  v.Field("DieEffect", DieEffect);
}

}  // namespace hg
