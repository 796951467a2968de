#pragma once
// The saved progress: wallet, day counter, first-run flag and one record per
// house. Kept under one key of the preference store as JSON text.
#include <memory>
#include <vector>

#include "persistence/HouseData.h"
#include "platform/scene/FieldVisitor.h"

namespace hg {

class PlayerPersistantData final : public Record {
 public:
  /// One record per house Id the game has asked for, in the order first asked.
  /// Shared: houses and construction sites keep their entry and change it in
  /// place, and appending must not move the entries they hold.
  std::vector<std::shared_ptr<HouseData>> HouseDatas;
  /// The wallet's money at the last save.
  int Money = 0;
  /// The wallet's wood at the last save.
  int Wood = 0;
  /// The day counter at the last save.
  int CurrentDay = 0;
  /// The first-run flag at the last save.
  bool FirstStart = true;

  /// HouseDatas, Money, Wood, CurrentDay, FirstStart: also the order of the
  /// members in the saved text.
  void VisitFields(FieldVisitor& v) override;
};

}  // namespace hg
