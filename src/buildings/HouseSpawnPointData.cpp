/*
 * Hands the construction site's tuning fields to a visitor, each under its own name.
 */
#include "buildings/HouseSpawnPointData.h"

namespace hg {

void HouseSpawnPointData::VisitFields(FieldVisitor& v) {
  v.Field("HouseTemplate", HouseTemplate);
  v.Field("WoodCost", WoodCost);
  v.Field("BuildingTime", BuildingTime);
  v.Field("BuildingEffect", BuildingEffect);
}

}  // namespace hg
