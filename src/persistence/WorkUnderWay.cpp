/*
 * Names the fields of the work records for the visitor; these names are the saved members.
 */
#include "persistence/WorkUnderWay.h"

namespace hg {

void WorkItem::VisitFields(FieldVisitor& v) {
  v.Field("Id", Id);
  v.Field("Kind", Kind);
  v.Field("Money", Money);
  v.Field("Wood", Wood);
  v.Field("TimeLeft", TimeLeft);
}

void WorkUnderWay::VisitFields(FieldVisitor& v) { v.Field("Works", Works); }

}  // namespace hg
