#pragma once
// A fixed defence. At every physics step it turns its head toward the
// nearest enemy within its attack radius, and while any enemy exists it
// fires a cannonball at that enemy every FireDelay seconds. Only enemies a
// blast can damage count (Enemy::CanBeHit).
//
// Content: TowerData (record), head (the child object that turns),
// firePosition (the muzzle child: where cannonballs start and which way they
// face). Without a head the tower does not turn; without a muzzle it fires
// from its own position.
#include <cstddef>
#include <optional>

#include "combat/TowerData.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TuningAsset.h"

namespace hg {

class EntitiesManager;
class SceneNode;

class Tower : public Component {
 public:
  /// The tower's record (authored).
  TuningRef<::hg::TowerData> TowerData;

  /// Of the candidates 0 to `count` - 1, the index of the one nearest to
  /// `from` (the first of equals) among those `eligible(i)` accepts, if its
  /// distance is strictly below `radius`; nothing otherwise, even when a
  /// farther one would be in range (only the nearest is considered).
  /// `positionOf(i)` gives where candidate i stands, or nothing for an empty
  /// slot. `eligible` is asked only about candidates nearer than every
  /// accepted one before them and in range, so a costly test runs for few.
  template <class PositionOf, class Eligible>
  static std::optional<size_t> NearestInRange(Vec3 from, size_t count, PositionOf positionOf, Eligible eligible,
                                              float radius) {
    std::optional<size_t> nearest;
    float best = radius;
    for (size_t i = 0; i < count; ++i) {
      const std::optional<Vec3> at = positionOf(i);
      if (!at) continue;
      const float d = Vec3::Distance(from, *at);
      // Strictly nearer only: of equals, the one listed first stays.
      if (d < best && eligible(i)) {
        nearest = i;
        best = d;
      }
    }
    return nearest;
  }

  /// The node of the nearest registered enemy a blast can damage, if it is
  /// within AttackRadius of the tower's own position, else nullptr. Valid for
  /// the current step.
  SceneNode* FindNearestEnemy() const;

  void VisitFields(FieldVisitor& v) override;
  /// Warns about missing content; without a record the defaults are used.
  void Awake() override;
  /// Starts the fire routine (again at every enable).
  void OnEnable() override;
  /// Ends the fire routine.
  void OnDisable() override;
  /// Turns the head toward the target.
  void FixedUpdate() override;

 private:
  void RotateHead();
  /// FindNearestEnemy with enemy i standing at `positionOf(i)`.
  template <class PositionOf>
  SceneNode* NearestEnemy(const EntitiesManager& registry, PositionOf positionOf) const;
  void Fire();
  bool AnyEnemy() const;
  Routine FireRoutine();

  Ref<SceneObject> head;
  Ref<SceneObject> firePosition;
  RoutineHandle fireRoutine_;
};

}  // namespace hg
