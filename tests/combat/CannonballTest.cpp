// Cannonballs: the launch arc, the landing and the blast.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <memory>
#include <ostream>
#include <vector>

#include "combat/Cannonball.h"
#include "combat/CombatScene.h"
#include "combat/Enemy.h"
#include "core/GameEventFeed.h"
#include "platform/scene/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/physics/TriggerVolume.h"

namespace hg::test {
namespace {

// At the 17.5 units per second that the launch test expects, a ball covers 0.35 units in a step of
// this length, which leaves room inside the 1 unit landing tolerance below.
constexpr float kPhysicsDt = 0.02f;
constexpr Vec3 kMuzzle{0, 3, 0};

// Height is left out on purpose, so the landing test can hold y to its own, tighter tolerance.
float HorizontalDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

TEST(CannonballLaunch, FollowsTheArcFormula) {
  // 17.5 units away at the muzzle's height: one second of flight.
  const Vec3 level = Cannonball::LaunchVelocity({0, 0, 0}, {17.5f, 0, 0});
  EXPECT_FLOAT_EQ(level.x, 17.5f);
  // Half of 9.8 times one second: the ball climbs for 0.5 s and falls for 0.5 s, so it is back at
  // its starting height just as it has covered the 17.5 units.
  EXPECT_FLOAT_EQ(level.y, 4.9f);
  EXPECT_FLOAT_EQ(level.z, 0);

  const Vec3 diagonal = Cannonball::LaunchVelocity({1, 3, 1}, {-5, 0, -7});
  // The offset is (-6, -3, -8), so 10 units along the ground. The horizontal speed must not depend
  // on that distance, and its x and z parts must keep the 8 to 6 ratio of the offset.
  EXPECT_NEAR(std::hypot(diagonal.x, diagonal.z), Cannonball::kHorizontalSpeed, 1e-4);
  EXPECT_NEAR(diagonal.z / diagonal.x, 8.f / 6.f, 1e-5);

  // Straight below: no division by zero, a short drop onto the point.
  const Vec3 below = Cannonball::LaunchVelocity(kMuzzle, {0, 0, 0});
  EXPECT_TRUE(below.IsFinite());
  EXPECT_EQ(below.x, 0);
  EXPECT_EQ(below.z, 0);
  EXPECT_LT(below.y, 0);
}

class CannonballFlight : public CombatScene {
 protected:
  // The names "Muzzle" and "Target" are the ones Fire looks up. The text opens with a comma
  // because Build appends it straight after its last house.
  void BuildField(Vec3 target, bool withFloor = true, HouseLevels levels = {}) {
    std::string objects = R"(, {"name": "Muzzle", "position": )" + Json(kMuzzle) + R"(},
                             {"name": "Target", "position": )" + Json(target) + "}";
    if (withFloor) {
      // A centre at y = -0.5 with a half height of 0.5 puts the floor's top at y = 0, the height
      // of the targets used here.
      objects += R"(, {"name": "Floor", "tag": "Floor", "position": [0, -0.5, 0],
                       "components": [{"type": "Collider", "halfExtents": [60, 0.5, 60], "isStatic": true}]})";
    }
    Build(objects, levels);
    Step(1, kPhysicsDt);
  }

  /// Copies a ball far from the muzzle and fires it at `target` (the "Target" object by default).
  Ref<SceneObject> Fire(const SceneNode* target = nullptr) {
    // The copy starts outside the floor, which ends at 60 on each axis, so a landing near the
    // target shows that the flight began at the muzzle and not where the copy was made.
    SceneObject& ball = content->FindTemplate("Cannonball")->Instantiate(*scene, {100, 50, 100}, Quat::Identity());
    ball.GetComponent<Cannonball>()->Fire(Named("Muzzle").Node(), target ? *target : Named("Target").Node());
    return Ref<SceneObject>(ball);
  }

  /// From now on records, from the village's feed, how many enemies each blast damaged.
  void RecordBlasts() {
    // Needs the scene, so call it after BuildField and before the first shot. The subscriber and
    // the fixture share ownership of the vector, so it stays valid whichever of them goes first.
    auto feed = std::make_shared<GameEventFeed>();
    scene->SetService<GameEventFeed>(feed);
    auto blasts = std::make_shared<std::vector<int>>();
    feed->Subscribe([blasts](const GameEvent& e) {
      if (e.kind == GameEventKind::CannonballBlast) blasts->push_back(e.amount);
    });
    blasts_ = blasts;
  }
  // Without a call to RecordBlasts this is empty, the same answer as when no blast was heard.
  std::vector<int> Blasts() const { return blasts_ ? *blasts_ : std::vector<int>{}; }
  std::shared_ptr<std::vector<int>> blasts_;

  /// Steps until the explosion effect appears; nullptr after 3 s without.
  SceneObject* StepUntilExplosion() {
    // Returning on the first frame that shows the effect lets the caller check its position and
    // the enemies' health right after the blast.
    for (int frame = 0; frame < 150; ++frame) {
      Step(1, kPhysicsDt);
      if (SceneObject* boom = scene->FindByPath("Boom")) return boom;
    }
    return nullptr;
  }
};

struct LandingCase {
  const char* name;
  Vec3 target;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const LandingCase& c, std::ostream* os) { *os << c.name; }

class CannonballLanding : public CannonballFlight, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(CannonballLanding, LandsOnTheAimPoint) {
  const Vec3 target = GetParam().target;
  BuildField(target);
  Ref<SceneObject> ball = Fire();
  SceneObject* boom = StepUntilExplosion();
  ASSERT_NE(boom, nullptr) << "the ball never touched the floor";
  EXPECT_LT(HorizontalDistance(boom->Node().Position(), target), 1.f);
  EXPECT_NEAR(boom->Node().Position().y, target.y, 0.5f);
  EXPECT_FALSE(ball) << "the ball is gone once it has exploded";
}

// The last two cases press on the shortest flights: at the usual horizontal speed 0.3 units would
// take about 0.017 s, less than one physics step.
INSTANTIATE_TEST_SUITE_P(Targets, CannonballLanding,
                         ::testing::Values(LandingCase{"ahead right", {10, 0, 4}},
                                           LandingCase{"behind left", {-6, 0, -3}},
                                           LandingCase{"near the radius", {0, 0, 9.5f}},
                                           LandingCase{"straight below the muzzle", {0, 0, 0}},
                                           LandingCase{"nearly straight below", {0.3f, 0, 0}}));

TEST_F(CannonballFlight, BlastHitsEveryEnemyWithinItsRadiusWithTheTowersHouseDamage) {
  // The damage values are set before BuildField, which registers this record and initialises the
  // towers house at level 2.
  towersHouseData->Damage = 3;
  towersHouseData->DamageIncreaseValue = 2;
  const Vec3 target{8, 0, 0};
  BuildField(target, true, {.towers = 2});  // damage 3 + 2
  Enemy& aimed = SpawnEnemy(target);
  Enemy& beside = SpawnEnemy({8, 0, 0.4f});
  // This enemy and the next stand 2.5 units from the aim point, one along x and one along z, and
  // must keep all 100 points, while the one 0.4 units away loses 5.
  Enemy& behind = SpawnEnemy({10.5f, 0, 0});
  Enemy& aside = SpawnEnemy({8, 0, -2.5f});

  Fire();
  SceneObject* boom = StepUntilExplosion();
  ASSERT_NE(boom, nullptr);
  EXPECT_LT(HorizontalDistance(boom->Node().Position(), target), 1.f);
  EXPECT_FLOAT_EQ(aimed.HealthPoints(), 95);
  EXPECT_FLOAT_EQ(beside.HealthPoints(), 95) << "the blast hits enemies the tower did not aim at";
  EXPECT_FLOAT_EQ(behind.HealthPoints(), 100);
  EXPECT_FLOAT_EQ(aside.HealthPoints(), 100);
}

TEST_F(CannonballFlight, BlastHitsEachEnemyOnceThroughWhicheverOfItsVolumesItFinds) {
  struct Case {
    const char* what;
    const char* templateName;
    bool engaged;  // fighting a warrior: its trigger is off
    bool active;
    float health;  // after one blast of 5
  };
  const Case cases[] = {
      {"walking: trigger and body both inside, one hit", "BodiedEnemy", false, true, 95},
      {"engaged: the body is found", "BodiedEnemy", true, true, 95},
      {"engaged without a body: nothing to find", "Enemy", true, true, 100},
      {"asleep (inactive): not hit", "BodiedEnemy", false, false, 100},
  };
  // The towers house stays at its default level 1, where no increase is added, so one blast takes
  // 5. An enemy hit through both its trigger and its body would show 90 instead of 95.
  towersHouseData->Damage = 5;
  BuildField({8, 0, 0});
  std::vector<Ref<Enemy>> enemies;
  for (size_t i = 0; i < std::size(cases); ++i) {
    // Six metres apart: each blast reaches its own enemy only.
    Enemy& enemy = SpawnEnemy({8, 0, -9 + 6.f * static_cast<float>(i)}, "Enemy1", cases[i].templateName);
    // Switching the checker off by hand gives the state of an engaged enemy without needing a
    // warrior in the scene.
    if (cases[i].engaged) enemy.WarriorChecker()->SetEnabled(false);
    enemy.Object().SetActive(cases[i].active);
    enemies.emplace_back(&enemy);
  }
  Step(1, kPhysicsDt);
  // Each ball aims at its own enemy's node instead of "Target", the inactive enemy included, so
  // that a blast really happens where it sleeps.
  for (const Ref<Enemy>& enemy : enemies) Fire(&enemy->Node());
  // Three seconds are plenty: the farthest enemies are about 12 units away along the ground,
  // roughly 0.7 s of flight.
  Step(150, kPhysicsDt);
  // A ball still in the air would let the two rows that expect 100 pass without having been
  // tested.
  EXPECT_TRUE(scene->FindAll<Cannonball>().empty()) << "every ball has landed";
  for (size_t i = 0; i < std::size(cases); ++i) {
    ASSERT_TRUE(enemies[i]) << cases[i].what;
    EXPECT_FLOAT_EQ(enemies[i]->HealthPoints(), cases[i].health) << cases[i].what;
  }
}

TEST_F(CannonballFlight, ABlastSparesAnEnemyAlreadyDying) {
  towersHouseData->Damage = 5;
  BuildField({8, 0, 0});
  // Build fills enemyRecords from level 1 up, so index 1 is "Enemy2". The change has to come after
  // BuildField and before SpawnEnemy hands the record over.
  enemyRecords[1]->HealthPoints = 5;  // one blast kills
  RecordBlasts();
  Ref<Enemy> enemy(SpawnEnemy({8, 0, 0}, "Enemy2", "BodiedEnemy"));
  Step(1, kPhysicsDt);
  // Two balls on one arc burst in the same physics step: the first kills,
  // the second must find nobody left to hit.
  Fire();
  Fire();
  Step(150, kPhysicsDt);
  EXPECT_FALSE(enemy);
  // The second blast must still be reported, with a count of 0. A result of {1, 1} would mean that
  // it struck the enemy the first had killed.
  EXPECT_EQ(Blasts(), (std::vector<int>{1, 0}));
}

TEST_F(CannonballFlight, AWarriorTouchingTheBodyStartsNoChase) {
  BuildField({8, 0, 0});
  Enemy& enemy = SpawnEnemy({8, 0, 0}, "Enemy1", "BodiedEnemy");
  enemy.WarriorChecker()->SetEnabled(false);  // engaged elsewhere
  Step(1, kPhysicsDt);
  // Only the body can be touched now.
  SceneObject& intruder = scene->CreateObject("Intruder");
  intruder.SetTag("Warrior");
  // The distance of 0.3 is inside the body's radius of 0.5, so the two volumes overlap whatever
  // the size of the intruder's own sphere.
  intruder.Node().SetPosition({8, 0, 0.3f});
  auto volume = std::make_unique<TriggerVolume>();
  volume->Shape = ColliderShape::Sphere;
  intruder.AddComponent(std::move(volume));
  Step(2, kPhysicsDt);
  EXPECT_FALSE(enemy.Busy());
  EXPECT_EQ(enemy.Target(), nullptr);
}

TEST_F(CannonballFlight, BallThatMissesEveryFloorIsRemoved) {
  BuildField({8, 0, 0}, /*withFloor=*/false);
  Ref<SceneObject> ball = Fire();
  // With the default kDt frames the ball is checked one frame before its time limit and, after two
  // more, one frame past it, so neither check sits on the limit itself.
  Step(static_cast<int>(Cannonball::kMaxFlightTime / kDt) - 1);
  EXPECT_TRUE(ball) << "still flying before its time is up";
  Step(2);
  EXPECT_FALSE(ball);
  EXPECT_EQ(scene->FindByPath("Boom"), nullptr) << "removed without a blast";
}

}  // namespace
}  // namespace hg::test
