/*
 * Hands the base fields, then the smithy's four bonuses, to a visitor by name, with each bonus
 * followed by its growth; the names identify the fields, so renaming one changes what content must
 * supply.
 */
#include "buildings/SmithyHouseData.h"

namespace hg {

void SmithyHouseData::VisitFields(FieldVisitor& v) {
  BasicHouseData::VisitFields(v);
  v.Field("AdditionalStrength", AdditionalStrength);
  v.Field("AdditionalStrengthIncreaseValue", AdditionalStrengthIncreaseValue);
  v.Field("AdditionalHP", AdditionalHP);
  v.Field("AdditionalHPIncreaseValue", AdditionalHPIncreaseValue);
  v.Field("AdditionalWood", AdditionalWood);
  v.Field("AdditionalWoodIncreaseValue", AdditionalWoodIncreaseValue);
  v.Field("AdditionalMoney", AdditionalMoney);
  v.Field("AdditionalMoneyIncreaseValue", AdditionalMoneyIncreaseValue);
}

}  // namespace hg
