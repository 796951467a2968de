#pragma once
// The night attacker. Spawned by the enemy spawner with the night's EnemyData
// record, it walks to a random spot around the marker tagged
// "DefaultPositionEnemy", chases and strikes any warrior touching its trigger
// volume every 0.5 s, and walks back once that warrior is gone. Warriors and
// cannonballs hurt it through GetDamage; a kill pays money (plus the smithy's
// money bonus), vibrates briefly and floats a "+" label. At dawn every enemy
// vanishes without reward.
//
// Content: the object (tag "Enemy") carries this component, its trigger that
// detects warriors (the object's first collision volume) and a NavAgent. A
// child tagged "EnemyBody" may carry a second volume, the body: blasts find it
// whether or not the enemy is engaged (the trigger is off from the first
// contact with a warrior until the fight is over). The body is not a trigger
// of this component: touching it starts no chase, on either side.
#include <memory>
#include <vector>

#include "combat/EnemyData.h"
#include "core/GameEvent.h"
#include "core/EntityRef.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TuningAsset.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Collider.h"
#include "scenery/AnimDriver.h"

namespace hg {

class Warrior;

class Enemy : public Component {
 public:
  /// The tag of the enemy's own object.
  static constexpr const char* kTag = "Enemy";
  /// The tag of the child holding the enemy's body volume.
  static constexpr const char* kBodyTag = "EnemyBody";

  /// The enemy whose volume `volume` is (its trigger on an object tagged
  /// "Enemy", or its body on a child tagged "EnemyBody"), or nullptr.
  static Enemy* OfVolume(const Collider& volume);

  /// The record in use: authored on the template, replaced by SetData.
  TuningRef<::hg::EnemyData> EnemyData;

  /// Takes `currentEnemyData` as the record (a null record is refused with a
  /// warning and the current one kept), then applies it: agent speeds, full
  /// hit points, skin of its level.
  void SetData(std::shared_ptr<::hg::EnemyData> currentEnemyData);
  /// One hit: hit points -= `damage`; at 0 or below the enemy dies (vibration,
  /// effect, reward paid and shown, destroyed). An enemy already dying or
  /// vanishing (destruction requested) ignores further hits: one kill, one reward.
  /// `cause` is what dealt the hit; a lethal hit records it as the kill's cause.
  void GetDamage(float damage, KillCause cause = KillCause::None);

  /// Current hit points.
  float HealthPoints() const { return healthPoints; }
  /// True while chasing a warrior, until the fight starts.
  bool Busy() const { return busy; }
  /// The warrior chased or fought, or nullptr (none, or destroyed).
  Warrior* Target() const;
  /// The animation driver of the visible skin, or nullptr.
  AnimDriver* Anim() const { return anim.Get(); }
  /// The trigger that detects warriors (the object's first collision volume), or nullptr.
  Collider* WarriorChecker() const { return warriorChecker.Get(); }
  /// The body volume (on the child tagged "EnemyBody"), or nullptr.
  Collider* Body() const { return body.Get(); }
  /// True while a blast can damage it: not dying or vanishing, active, and
  /// with a volume (trigger or body) in the physics world.
  bool CanBeHit() const;

  void VisitFields(FieldVisitor& v) override;
  /// Takes its volume and agent, subscribes to day start, registers in the
  /// registry's Enemies list and finds the "DefaultPositionEnemy" marker.
  void Awake() override;
  /// Applies the record again (full hit points) and sets off for its spot.
  void Start() override;
  /// The chase: follows the target and starts the fight within reach.
  void Update() override;
  /// Detects warriors (tag "Warrior") while not chasing.
  void OnTriggerEnter(Collider& other) override;
  /// Unsubscribes and unregisters (only where the hub and registry remain).
  void OnDestroy() override;

 private:
  void InitData();
  void ShowSkinAtLevel(int level);
  void GoToDefaultPosition();
  void StartFighting();
  void Die(KillCause cause);
  void DieWhenDayStart();
  void Fire(const char* trigger);
  Routine FightingRoutine();

  Ref<Collider> warriorChecker;
  Ref<Collider> body;
  Ref<NavAgent> agent;
  std::vector<Ref<SceneObject>> skins;
  Ref<AnimDriver> anim;
  Ref<SceneObject> defaultPosition;
  EntityRef<Warrior> target;  // Warrior.h names Enemy too: a handle over a forward declaration
  Vec3 currentTarget;
  bool busy = false;
  float healthPoints = 0;
};

}  // namespace hg
