#pragma once
// The saved state of one house: which house, its level, and whether it stands.
#include <string>

#include "platform/scene/FieldVisitor.h"

namespace hg {

class HouseData final : public Record {
 public:
  /// The house's Id, equal to the Id of the house's tuning record.
  std::string Id = "a";
  /// The house's current level (1 and up in play; stored as found).
  int Level = 1;
  /// True once the house stands (its construction site has finished).
  bool WasBuilt = false;

  /// Id, Level, WasBuilt: also the order of the members in the saved text.
  void VisitFields(FieldVisitor& v) override;
};

}  // namespace hg
