#pragma once
// Decides how strong the night's enemies are: before its first frame and at
// every night start it takes the village level (the integer average of the
// towers house's, the main house's and the smithy's levels) and hands the
// spawner the record for that level. Enemies already out keep theirs.
//
// Content: enemyDatas (EnemyData records ordered by strength; entry k serves
// village level k + 1), enemySpawner (the EnemySpawner it feeds).
#include <cstddef>
#include <vector>

#include "combat/EnemyData.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/TuningAsset.h"

namespace hg {

class EnemySpawner;

class EnemyDataChooser : public Component {
 public:
  /// Warning logged when the village level is beyond the records.
  static constexpr const char* kBeyondRecords = "Level of building more than enemies levels";

  /// (towers + main + smithy) / 3, truncating toward zero, from the registry's
  /// houses; a house missing from the registry counts as level 1 (with a warning).
  static int GetCurrentLevel();
  /// The record index for `level` among `count` records: level - 1 clamped
  /// into [0, count - 1]; 0 when there are no records.
  static size_t RecordIndex(int level, size_t count);

  /// Picks the record for the current village level and hands it to the
  /// spawner; warns (kBeyondRecords) when the level is beyond the records.
  /// With no records or no spawner it warns and changes nothing.
  void ChooseData();

  void VisitFields(FieldVisitor& v) override;
  /// Subscribes ChooseData to the hub's night start (for good: the hub skips
  /// destroyed subscribers).
  void Awake() override;
  /// The first choice, so the spawner has a record before the first night.
  void Start() override;

 private:
  std::vector<TuningRef<EnemyData>> enemyDatas;
  Ref<EnemySpawner> enemySpawner;
};

}  // namespace hg
