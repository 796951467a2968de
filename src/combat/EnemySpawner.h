#pragma once
// Brings the night's enemies: throughout the night it copies one enemy at its
// own position every SpawnTimeDelay seconds, handing each the record the
// enemy chooser set last; by day it checks again every frame.
//
// Content: SpawnTimeDelay (seconds), EnemyTemplate (an object tagged "Enemy"
// carrying an Enemy component).
#include <memory>

#include "combat/EnemyData.h"
#include "platform/scene/Component.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/Routine.h"
#include "platform/scene/TuningAsset.h"

namespace hg {

class EnemySpawner : public Component {
 public:
  /// Seconds between two spawns at night; content below kMinSpawnTimeDelay is
  /// refused (a spawn every frame floods the scene).
  float SpawnTimeDelay = 5;
  static constexpr float kMinSpawnTimeDelay = 0.1f;
  /// Enemies alive at once beyond which the spawner holds back, with one
  /// warning (1 to kMaxEnemiesAliveLimit): past a few hundred the physics
  /// pairs grow with the square and the frame stalls.
  int MaxEnemiesAlive = 200;
  static constexpr int kMaxEnemiesAliveLimit = 1000;
  /// The enemy copied at each spawn.
  TemplateRef EnemyTemplate;

  /// The record handed to every enemy spawned from now on (nullptr: the
  /// template's own record stays in use).
  void SetEnemyData(std::shared_ptr<EnemyData> currentEnemyData);
  /// The record handed to spawned enemies, or nullptr before the chooser set one.
  const std::shared_ptr<EnemyData>& CurrentEnemyData() const { return _currentEnemyData.Shared(); }

  void VisitFields(FieldVisitor& v) override;
  /// Starts the spawn routine.
  void Start() override;
  /// Takes the spawn routine up again when the spawner is re-enabled.
  void OnEnable() override;

 private:
  Routine SpawnRoutine();
  void SpawnEnemy();

  TuningRef<EnemyData> _currentEnemyData;
  bool started_ = false;
  bool warnedFull_ = false;
};

}  // namespace hg
