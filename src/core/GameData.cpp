/*
 * Exposes the first-run flag to any visitor walking the record.
 */
#include "core/GameData.h"

namespace hg {

void GameData::VisitFields(FieldVisitor& v) { v.Field("FirstStart", FirstStart); }

}  // namespace hg
