/*
 * Hands the cut effect of trees to a visitor by name.
 */
#include "units/TreeData.h"

namespace hg {

void TreeData::VisitFields(FieldVisitor& v) { v.Field("DestroyEffect", DestroyEffect); }

}  // namespace hg
