#pragma once
// The first-run record: one per scene, shared by reference between the
// tutorial manager and the player data manager.
#include "platform/scene/TuningAsset.h"

namespace hg {

class GameData : public TuningAsset {
 public:
  /// True until the first run's tutorial has ended; replaced by the saved value on load.
  bool FirstStart = true;

  void VisitFields(FieldVisitor& v) override;
};

}  // namespace hg
