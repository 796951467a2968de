// Towers: choosing the target, turning the head and firing at it.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "combat/Cannonball.h"
#include "combat/CombatScene.h"
#include "combat/Enemy.h"
#include "combat/Tower.h"

namespace hg::test {
namespace {

TEST(TowerAiming, TakesTheNearestEligibleEnemyOnlyWhenItIsInRange) {
  struct Case {
    const char* what;
    std::vector<std::optional<Vec3>> enemies;  // nothing: an empty slot
    std::optional<size_t> expected;
    std::vector<size_t> ineligible = {};
  };
  const Vec3 tower{0, 0, 0};
  const std::vector<Case> cases = {
      {"no enemy", {}, std::nullopt},
      {"the nearer of two, registered second", {Vec3{0, 0, 8}, Vec3{6, 0, 0}}, 1},
      {"equal distances: the one registered first", {Vec3{0, 0, -5}, Vec3{5, 0, 0}, Vec3{3, 0, 4}}, 0},
      {"exactly at the radius is out", {Vec3{10, 0, 0}}, std::nullopt},
      {"height counts in the distance", {Vec3{0, 10, 0}}, std::nullopt},
      {"only the nearest is considered", {Vec3{12, 0, 0}, Vec3{0, 0, 11}}, std::nullopt},
      {"just inside", {Vec3{9.99f, 0, 0}, Vec3{0, 0, 20}}, 0},
      {"empty slots are skipped", {std::nullopt, Vec3{0, 0, 7}, std::nullopt}, 1},
      {"an ineligible nearest gives way to the next", {Vec3{0, 0, 8}, Vec3{2, 0, 0}, Vec3{6, 0, 0}}, 2, {1}},
      {"an ineligible first of equals gives way to the second", {Vec3{0, 0, 5}, Vec3{5, 0, 0}}, 1, {0}},
      {"ineligible ones in range, the eligible one outside", {Vec3{1, 0, 0}, Vec3{0, 0, 12}}, std::nullopt, {0}},
      {"none eligible", {Vec3{1, 0, 0}, Vec3{0, 0, 2}}, std::nullopt, {0, 1}},
  };
  for (const Case& c : cases) {
    const auto positionOf = [&](size_t i) { return c.enemies[i]; };
    const auto eligible = [&](size_t i) {
      return std::find(c.ineligible.begin(), c.ineligible.end(), i) == c.ineligible.end();
    };
    EXPECT_EQ(Tower::NearestInRange(tower, c.enemies.size(), positionOf, eligible, 10), c.expected) << c.what;
  }
}

class TowerFiring : public CombatScene {
 protected:
  void SetUp() override {
    towersHouseData->Damage = 7;
    Build(R"(, {"name": "Floor", "tag": "Floor", "position": [0, -0.5, 0],
                "components": [{"type": "Collider", "halfExtents": [60, 0.5, 60], "isStatic": true}]},
              {"name": "Tower", "components": [{"type": "Tower", "TowerData": "TowerData",
                "head": "Tower/Head", "firePosition": "Tower/Muzzle"}],
               "children": [{"name": "Head", "position": [0, 3, 0],
                             "children": [{"name": "Muzzle", "position": [0, 0, 0.5]}]}]})");
    Step();
  }

  size_t Cannonballs() const { return scene->FindAll<Cannonball>().size(); }
  Vec3 HeadForward() const { return Named("Tower/Head").Node().Forward(); }
};

TEST_F(TowerFiring, TurnsToTheNearestEnemyInRangeAndHitsIt) {
  // Registered first but farther; the nearest; out of range.
  Enemy& farther = SpawnEnemy({0, 0, -8});
  Enemy& nearest = SpawnEnemy({6, 0, 0});
  Enemy& outside = SpawnEnemy({20, 0, 0});

  // 0.5 s: the first shot is not due yet. A new turn starts at every physics
  // step, each from where the head then is, so the head closes in on the
  // direction rather than landing on it.
  Step(2);
  const Vec3 forward = HeadForward();
  EXPECT_NEAR(forward.x, 1, 0.01) << "facing +x, toward the nearest enemy";
  EXPECT_NEAR(forward.y, 0, 1e-4) << "the head only turns about the vertical axis";
  EXPECT_EQ(Cannonballs(), 0u) << "the first shot comes FireDelay after the first enemy";

  for (int frame = 0; nearest.HealthPoints() == 100; ++frame) {
    ASSERT_LT(frame, 12) << "no cannonball reached the nearest enemy within 3 s";
    Step();
  }
  EXPECT_FLOAT_EQ(nearest.HealthPoints(), 93) << "one blast, the towers house's damage";
  EXPECT_FLOAT_EQ(farther.HealthPoints(), 100);
  EXPECT_FLOAT_EQ(outside.HealthPoints(), 100);
}

TEST_F(TowerFiring, TurnsToWhicheverEnemyIsNearestAtEachStep) {
  // The towers read the enemies' places once per physics step: the next
  // step must see that the nearest has walked off behind the other.
  Enemy& walker = SpawnEnemy({6, 0, 0});
  SpawnEnemy({0, 0, -8});
  Step(2);
  EXPECT_NEAR(HeadForward().x, 1, 0.01) << "facing the walker, the nearer";
  walker.Node().SetPosition({0, 0, 9.5f});
  Step(4);
  EXPECT_NEAR(HeadForward().z, -1, 0.01) << "facing the other, now the nearer";
}

TEST_F(TowerFiring, AimsOnlyAtEnemiesItsBlastsCanDamage) {
  // The nearest is engaged (its trigger off) and has no body: a shot at it
  // would burst on nothing. The farther one, engaged too, has a body.
  Enemy& unreachable = SpawnEnemy({5, 0, 0});
  unreachable.WarriorChecker()->SetEnabled(false);
  Enemy& bodied = SpawnEnemy({0, 0, -8}, "Enemy1", "BodiedEnemy");
  bodied.WarriorChecker()->SetEnabled(false);
  for (int frame = 0; bodied.HealthPoints() == 100; ++frame) {
    ASSERT_LT(frame, 16) << "no cannonball reached the enemy it can damage within 4 s";
    Step();
  }
  EXPECT_FLOAT_EQ(bodied.HealthPoints(), 93);
  EXPECT_FLOAT_EQ(unreachable.HealthPoints(), 100);
  EXPECT_NEAR(HeadForward().z, -1, 0.01) << "facing the enemy it can damage";
}

TEST_F(TowerFiring, IgnoresEnemiesAtOrBeyondTheRadius) {
  SpawnEnemy({10, 0, 0});
  SpawnEnemy({0, 0, 15});
  for (int frame = 0; frame < 16; ++frame) {  // four FireDelays
    Step();
    ASSERT_EQ(Cannonballs(), 0u) << "fired at frame " << frame;
  }
  EXPECT_EQ(Named("Tower/Head").Node().Rotation(), Quat::Identity());
}

}  // namespace
}  // namespace hg::test
