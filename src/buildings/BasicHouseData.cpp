/*
 * Hands a field visitor the values every building shares, each under its own name; derived records
 * add theirs afterwards.
 */
#include "buildings/BasicHouseData.h"

namespace hg {

void BasicHouseData::VisitFields(FieldVisitor& v) {
  v.Field("Id", Id);
  v.Field("Level", Level);
  v.Field("UpgradingCost", UpgradingCost);
  v.Field("UpgradingCostIncreaseValue", UpgradingCostIncreaseValue);
  v.Field("BuildingTime", BuildingTime);
  v.Field("BuildingTimeIncreaseValue", BuildingTimeIncreaseValue);
}

}  // namespace hg
