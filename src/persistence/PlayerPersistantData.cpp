/*
 * Names the fields of the progress record, house entries included, for a field visitor.
 */
#include "persistence/PlayerPersistantData.h"

namespace hg {

void PlayerPersistantData::VisitFields(FieldVisitor& v) {
  v.Field("HouseDatas", HouseDatas);
  v.Field("Money", Money);
  v.Field("Wood", Wood);
  v.Field("CurrentDay", CurrentDay);
  v.Field("FirstStart", FirstStart);
}

}  // namespace hg
