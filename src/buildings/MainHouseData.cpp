/*
 * Visits the shared building fields first, then the two citizen figures.
 */
#include "buildings/MainHouseData.h"

namespace hg {

void MainHouseData::VisitFields(FieldVisitor& v) {
  BasicHouseData::VisitFields(v);
  v.Field("CitizensCount", CitizensCount);
  v.Field("CitizensIncreaseValue", CitizensIncreaseValue);
}

}  // namespace hg
