#pragma once
// A component seen as a record, so the record readers can walk its authored
// fields.
#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"

namespace hg {

class ComponentRecord final : public Record {
 public:
  /// Views `c`, which must outlive the record.
  explicit ComponentRecord(Component& c) : c_(c) {}
  void VisitFields(FieldVisitor& v) override { c_.VisitFields(v); }

 private:
  Component& c_;
};

}  // namespace hg
