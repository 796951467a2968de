/*
 * Hands the base fields, then the sawmill's own, to a visitor by name, with each value followed by
 * its growth per level.
 */
#include "buildings/SawmillHouseData.h"

namespace hg {

void SawmillHouseData::VisitFields(FieldVisitor& v) {
  BasicHouseData::VisitFields(v);
  v.Field("Capacity", Capacity);
  v.Field("CapacityIncreaseValue", CapacityIncreaseValue);
  v.Field("WoodPerSecond", WoodPerSecond);
  v.Field("WoodPerSecondIncreaseValue", WoodPerSecondIncreaseValue);
  v.Field("AdditionalWood", AdditionalWood);
  v.Field("AdditionalWoodIncreaseValue", AdditionalWoodIncreaseValue);
}

}  // namespace hg
