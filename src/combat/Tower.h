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
#include <optional>
#include <vector>

#include "combat/TowerData.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TuningAsset.h"

namespace hg {

class SceneNode;

class Tower : public Component {
 public:
  /// The tower's record (authored).
  TuningRef<::hg::TowerData> TowerData;

  /// Index of the position nearest to `from` (the first of equals), if its
  /// distance is strictly below `radius`; nothing otherwise, even when a
  /// farther one would be in range (only the nearest is considered).
  static std::optional<size_t> NearestInRange(Vec3 from, const std::vector<Vec3>& positions, float radius);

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
  void Fire();
  bool AnyEnemy() const;
  Routine FireRoutine();

  Ref<SceneObject> head;
  Ref<SceneObject> firePosition;
  RoutineHandle fireRoutine_;
};

}  // namespace hg
