/*
 * Names the fields of one house's record for a field visitor.
 */
#include "persistence/HouseData.h"

namespace hg {

void HouseData::VisitFields(FieldVisitor& v) {
  v.Field("Id", Id);
  v.Field("Level", Level);
  v.Field("WasBuilt", WasBuilt);
}

}  // namespace hg
