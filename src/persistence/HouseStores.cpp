/*
 * Names the fields under which houses' stores are written and read.
 */
#include "persistence/HouseStores.h"

namespace hg {

void HouseStore::VisitFields(FieldVisitor& v) {
  v.Field("Id", Id);
  v.Field("Wood", Wood);
}

void HouseStores::VisitFields(FieldVisitor& v) { v.Field("Stores", Stores); }

}  // namespace hg
