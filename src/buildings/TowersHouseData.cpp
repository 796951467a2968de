/*
 * Lists the record's fields under their content names, base fields first.
 */
#include "buildings/TowersHouseData.h"

namespace hg {

void TowersHouseData::VisitFields(FieldVisitor& v) {
  BasicHouseData::VisitFields(v);
  v.Field("Damage", Damage);
  v.Field("DamageIncreaseValue", DamageIncreaseValue);
}

}  // namespace hg
