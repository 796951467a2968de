/*
 * Publishes the tower record's values by name without range checks; Tower::Awake is what warns of
 * a FireDelay not above zero.
 */
#include "combat/TowerData.h"

namespace hg {

void TowerData::VisitFields(FieldVisitor& v) {
  v.Field("AttackRadius", AttackRadius);
  v.Field("HeadRotationSmoothness", HeadRotationSmoothness);
  v.Field("FireDelay", FireDelay);
  v.Field("FireEffect", FireEffect);
  v.Field("CannonballTemplate", CannonballTemplate);
  v.Field("DamageRadius", DamageRadius);
  v.Field("ExplosionEffect", ExplosionEffect);
}

}  // namespace hg
