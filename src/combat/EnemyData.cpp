/*
 * Hands each tuning value and both templates of the record to the visitor, under the same name the
 * member has.
 */
#include "combat/EnemyData.h"

namespace hg {

void EnemyData::VisitFields(FieldVisitor& v) {
  v.Field("Level", Level);
  v.Field("Money", Money);
  v.Field("Speed", Speed);
  v.Field("AngularSpeed", AngularSpeed);
  v.Field("HealthPoints", HealthPoints);
  v.Field("Damage", Damage);
  v.Field("DistanceToTarget", DistanceToTarget);
  v.Field("DieEffect", DieEffect);
  v.Field("PlusOneCoin", PlusOneCoin);
}

}  // namespace hg
