#include "core/EntitiesManager.h"

namespace hg {

void EntitiesManager::VisitFields(FieldVisitor& v) { v.Field("WalkableSurface", WalkableSurface); }

}  // namespace hg
