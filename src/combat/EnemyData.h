#pragma once
// Tuning of one enemy strength (construction gives the defaults). Shared
// read-only by every enemy that uses it.
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/TuningAsset.h"

namespace hg {

class EnemyData : public TuningAsset {
 public:
  /// Strength level; selects the enemy's skin (1-2 -> 0 ... 9-10 -> 4, else 0).
  int Level = 1;
  /// Base money paid to the player for a kill.
  int Money = 1;
  /// Walking speed, world units per second.
  float Speed = 3;
  /// Turning speed, degrees per second.
  float AngularSpeed = 240;
  /// Hit points at the start.
  float HealthPoints = 10;
  /// Damage dealt to a warrior at each strike.
  float Damage = 1;
  /// Reach, world units: a chase becomes a fight at or below this distance.
  float DistanceToTarget = 1;
  /// Effect copied where the enemy dies or vanishes (lives 2 s); may be absent.
  TemplateRef DieEffect;
  /// Floating reward label copied where the enemy is killed (lives 2 s); it
  /// carries a PlusOneCoin and a TextLabel; may be absent.
  TemplateRef PlusOneCoin;

  void VisitFields(FieldVisitor& v) override;
};

}  // namespace hg
