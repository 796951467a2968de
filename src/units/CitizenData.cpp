/*
 * Hands each citizen tuning value to a visitor under its content name; a field left out here stays
 * unknown to the visitor.
 */
#include "units/CitizenData.h"

namespace hg {

void CitizenData::VisitFields(FieldVisitor& v) {
  v.Field("Speed", Speed);
  v.Field("AngularSpeed", AngularSpeed);
  v.Field("DistanceToTree", DistanceToTree);
  v.Field("DistanceToMainHouse", DistanceToMainHouse);
  v.Field("CuttingTime", CuttingTime);
  v.Field("PuttingWoodTime", PuttingWoodTime);
  v.Field("WoodCount", WoodCount);
  v.Field("UpgradeEffect", UpgradeEffect);
  v.Field("PlusOneWood", PlusOneWood);
}

}  // namespace hg
