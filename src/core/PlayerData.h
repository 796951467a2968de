#pragma once
// Start counts of a new game's wallet.
#include "platform/scene/TuningAsset.h"

namespace hg {

class PlayerData : public TuningAsset {
 public:
  /// Wood of a new game.
  int WoodStartCount = 10;
  /// Money of a new game.
  int MoneyStartCount = 10;

  void VisitFields(FieldVisitor& v) override;
};

}  // namespace hg
