#pragma once
// The first-run tutorial and the scene's holder of the shared first-run
// record: every reader other than the player data manager reaches the flag as
// TutorialManager::Instance()->GameData->FirstStart.
#include "core/GameData.h"
#include "core/IGameDataHolder.h"
#include "platform/core/Singleton.h"
#include "platform/core/TuningAsset.h"

namespace hg {

class TutorialManager : public Singleton<TutorialManager>, public IGameDataHolder {
 public:
  /// The scene's one first-run record, shared with the player data manager.
  TuningRef<::hg::GameData> GameData;

  ::hg::GameData* HeldGameData() const override { return GameData.Get(); }
  void VisitFields(FieldVisitor& v) override;
};

}  // namespace hg
