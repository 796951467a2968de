#include <gtest/gtest.h>

#include "CombatVillage.h"
#include "buildings/SmithyHouse.h"
#include "platform/scene/Ref.h"
#include "scenery/AnimDriver.h"

namespace hg::test {
namespace {

class WarriorTest : public CombatVillage {
 protected:
  /// A warrior woken at night that has reached its rally point and waits there.
  Warrior& WaitingWarrior() {
    Warrior& w = SpawnWarrior({0, 0, 0});
    EXPECT_TRUE(StepUntil([&] { return w.Anim()->CurrentTrigger() == "Idle"; }, 10));
    return w;
  }
};

struct SmithyCase {
  int smithyLevel;  // 0: no smithy
  float health;
  float damage;
  int skin;
  int hitsToKillSeven;
};

class WarriorWithSmithy : public WarriorTest, public ::testing::WithParamInterface<SmithyCase> {};

// With the smithy's default bonuses (1 at level 1, +1 per level) a warrior
// wakes with 10 + level health and deals 1 + level per hit.
INSTANTIATE_TEST_SUITE_P(Levels, WarriorWithSmithy,
                         ::testing::Values(SmithyCase{0, 10, 1, 0, 7}, SmithyCase{1, 11, 2, 0, 4},
                                           SmithyCase{2, 12, 3, 0, 3}, SmithyCase{5, 15, 6, 2, 2}));

TEST_P(WarriorWithSmithy, WaitingWarriorFightsAnApproachingEnemyUntilItIsGone) {
  const SmithyCase c = GetParam();
  Build({.dailyTime = 20, .smithyLevel = c.smithyLevel, .enemyMarker = {0, 0, 5}});
  UntilNight();
  Warrior& warrior = WaitingWarrior();
  EXPECT_EQ(warrior.HealthPoints(), c.health);
  EXPECT_EQ(warrior.Damage(), c.damage);
  EXPECT_EQ(ActiveSkin(warrior.Object()), c.skin);
  const Vec3 post = warrior.Node().Position();

  // The enemy walks from behind the rally point toward its own marker in front of it.
  auto data = NewEnemyData();
  data->HealthPoints = 7;
  data->Damage = 0.5f;
  Ref<Enemy> enemy(SpawnEnemy({0, 0, 20}, data));
  ASSERT_TRUE(StepUntil([&] { return warrior.Busy(); }, 10));
  EXPECT_EQ(warrior.Target(), enemy.Get());
  EXPECT_FALSE(warrior.EnemyChecker()->Enabled()) << "one target at a time";
  EXPECT_TRUE(warrior.Object().GetComponent<NavAgent>()->IsStopped()) << "a waiting warrior holds its ground";
  EXPECT_EQ(enemy->Target(), &warrior) << "the enemy detects the warrior through the same contact";

  ASSERT_TRUE(StepUntil([&] { return warrior.Anim()->CurrentTrigger() == "Attack"; }, 10));
  EXPECT_FALSE(warrior.Busy());
  EXPECT_LE(Vec3::Distance(warrior.Node().Position(), post), 0.05f) << "it never walked toward the enemy";
  EXPECT_EQ(enemy->Anim()->CurrentTrigger(), "Attack") << "both reaches are 1: both fights start in one frame";
  EXPECT_EQ(enemy->HealthPoints(), 7 - c.damage) << "the first hit lands at once";

  // One hit every 0.5 s (8 frames) until the enemy is destroyed.
  const int framesToKill = 8 * (c.hitsToKillSeven - 1);
  StepFrames(framesToKill - 1);
  ASSERT_TRUE(enemy) << "alive until its last hit";
  StepFrames(1);
  EXPECT_FALSE(enemy);
  EXPECT_EQ(EnemyCount(), 0u);

  // At the routine's next step the warrior looks for enemies again and rallies.
  StepFrames(8);
  EXPECT_TRUE(warrior.EnemyChecker()->Enabled());
  EXPECT_FALSE(warrior.Object().GetComponent<NavAgent>()->IsStopped());
  EXPECT_EQ(warrior.Anim()->CurrentTrigger(), "Run");
  EXPECT_GT(warrior.HealthPoints(), 0);
}

TEST_F(WarriorTest, WalkingWarriorTurnsItsWalkTowardADetectedEnemy) {
  Build({.dailyTime = 20});
  UntilNight();
  Warrior& warrior = SpawnWarrior(Home());
  auto data = NewEnemyData();
  data->Speed = 0;  // waits beside the warriors' road
  data->HealthPoints = 2;
  const Vec3 beside{2.5f, 0, 4};
  Ref<Enemy> enemy(SpawnEnemy(beside, data));

  ASSERT_TRUE(StepUntil([&] { return warrior.Busy(); }, 10));
  NavAgent* agent = warrior.Object().GetComponent<NavAgent>();
  EXPECT_FALSE(agent->IsStopped());
  EXPECT_LE(Vec3::Distance(agent->Destination(), beside), 0.05f);
  EXPECT_EQ(warrior.Anim()->CurrentTrigger(), "Run") << "no new trigger for the chase";

  ASSERT_TRUE(StepUntil([&] { return warrior.Anim()->CurrentTrigger() == "Attack"; }, 10));
  EXPECT_LE(Vec3::Distance(warrior.Node().Position(), beside), warriorData->DistanceToTarget);
  EXPECT_TRUE(agent->IsStopped()) << "a fight is fought standing";
  ASSERT_TRUE(StepUntil([&] { return !enemy; }, 2));

  // Back to a rally point, where it waits.
  ASSERT_TRUE(StepUntil([&] { return warrior.Anim()->CurrentTrigger() == "Idle"; }, 10));
  EXPECT_LE(Vec3::Distance(warrior.Node().Position(), kRally), warriorData->DistanceToTarget);
  EXPECT_TRUE(warrior.EnemyChecker()->Enabled());
}

TEST_F(WarriorTest, WarriorHoldingItsGroundAgainstAnEnemyOutOfReachRalliesOnceItIsGone) {
  Build({.dailyTime = 20});
  UntilNight();
  Warrior& warrior = WaitingWarrior();
  const Vec3 post = warrior.Node().Position();
  auto data = NewEnemyData();
  data->Speed = 0;
  Ref<Enemy> enemy(SpawnEnemy(post + Vec3{0, 0, 3}, data));  // detected, never within reach

  StepSeconds(3);
  EXPECT_TRUE(warrior.Busy());
  EXPECT_EQ(warrior.Target(), enemy.Get());
  EXPECT_FALSE(warrior.EnemyChecker()->Enabled());
  EXPECT_EQ(warrior.Anim()->CurrentTrigger(), "Idle");
  EXPECT_LE(Vec3::Distance(warrior.Node().Position(), post), 0.05f);
  EXPECT_EQ(enemy->HealthPoints(), data->HealthPoints);

  enemy->GetDamage(100);  // a cannonball, say
  StepFrames(2);          // destroyed at the end of the first, noticed in the second
  EXPECT_FALSE(warrior.Busy());
  EXPECT_TRUE(warrior.EnemyChecker()->Enabled());
  EXPECT_FALSE(warrior.Object().GetComponent<NavAgent>()->IsStopped());
  EXPECT_EQ(warrior.Anim()->CurrentTrigger(), "Run");
}

TEST_F(WarriorTest, DamageTakenInOneNightIsHealedAndSmithyUpgradesShowAtTheNextWaking) {
  Build({.dailyTime = 20, .mainHouse = true, .smithyLevel = 4});
  UntilNight();
  ASSERT_TRUE(StepUntil([&] { return Warriors()[0]->Object().ActiveSelf(); }, 10));
  Warrior& warrior = *Warriors()[0];
  EXPECT_EQ(ActiveSkin(warrior.Object()), 1);
  warrior.GetDamage(13);
  EXPECT_EQ(warrior.HealthPoints(), 1) << "14 - 13: alive";

  // The smithy reaches level 5 tonight: the warriors learn the level, nothing more.
  auto* smithy = scene->FindByPath("Smithy")->GetComponent<SmithyHouse>();
  smithy->Upgrade();
  ASSERT_TRUE(StepUntil([&] { return smithy->Level() == 5; }, 2));
  ASSERT_FALSE(IsDay());
  EXPECT_EQ(warrior.Level(), 5);
  EXPECT_EQ(warrior.HealthPoints(), 1);
  EXPECT_EQ(warrior.Damage(), 1 + 4);
  EXPECT_EQ(ActiveSkin(warrior.Object()), 1);

  ASSERT_TRUE(StepUntil([&] { return IsDay() && !warrior.Object().ActiveSelf(); }, 40));
  ASSERT_TRUE(StepUntil([&] { return !IsDay() && warrior.Object().ActiveSelf(); }, 40));
  EXPECT_EQ(warrior.HealthPoints(), 10 + 5);
  EXPECT_EQ(warrior.Damage(), 1 + 5);
  EXPECT_EQ(ActiveSkin(warrior.Object()), 2);
}

struct DeathCase {
  bool night;
  bool replacementAwake;
};

class FallenWarrior : public WarriorTest, public ::testing::WithParamInterface<DeathCase> {};

INSTANTIATE_TEST_SUITE_P(DayAndNight, FallenWarrior, ::testing::Values(DeathCase{true, true}, DeathCase{false, false}));

TEST_P(FallenWarrior, IsReplacedByTheMainHouseAndByDayWakesOneSleepingCitizen) {
  const DeathCase c = GetParam();
  Build({.dailyTime = 20, .mainHouse = true});
  StepFrames(2);
  if (c.night) {
    UntilNight();
    ASSERT_TRUE(StepUntil([&] { return Warriors()[0]->Object().ActiveSelf() && Warriors()[1]->Object().ActiveSelf(); },
                          10));
  } else {
    // Two citizens asleep by day, as when fewer warriors came home than citizens slept.
    for (Citizen* citizen : Citizens()) citizen->Object().SetActive(false);
  }
  ASSERT_EQ(Warriors().size(), 2u);
  Ref<Warrior> fallen(Warriors()[0]);
  const float health = fallen->HealthPoints();
  fallen->GetDamage(health - 1);
  ASSERT_TRUE(fallen);
  fallen->GetDamage(1);   // exactly 0
  fallen->GetDamage(1);   // a further hit in the same frame finds it dying already
  EXPECT_EQ(CountNamed("WarriorDieEffect"), 1u);
  const auto citizens = Citizens();
  EXPECT_EQ(citizens[0]->Object().ActiveSelf(), !c.night) << "by day the first sleeping citizen wakes";
  if (!c.night) {
    EXPECT_FALSE(citizens[1]->Object().ActiveSelf()) << "one citizen per death";
  }

  StepFrames(1);
  EXPECT_FALSE(fallen);
  EXPECT_EQ(Warriors().size(), 1u);
  StepFrames(1);  // 0.125 s after the death: the replacement is there
  ASSERT_EQ(Warriors().size(), 2u);
  EXPECT_EQ(log.Count("Max number of warriors"), 0) << "one replacement asked for";
  Warrior& fresh = *Warriors()[1];
  EXPECT_LE(Vec3::Distance(fresh.Node().Position(), Home()), 0.5f);
  StepFrames(1);
  EXPECT_EQ(fresh.Object().ActiveSelf(), c.replacementAwake);
  EXPECT_EQ(fresh.HealthPoints(), 10);
  StepSeconds(2);
  EXPECT_EQ(CountNamed("WarriorDieEffect"), 0u) << "the effect lives 2 s";
}

TEST_F(WarriorTest, AtDawnEnemiesVanishAndWarriorsWalkHomeOnceNoneIsLeftWakingOneCitizenEach) {
  Build({.dailyTime = 20, .mainHouse = true, .rallyRadius = 1});
  UntilNight();
  const auto warriors = Warriors();
  const auto citizens = Citizens();
  ASSERT_EQ(warriors.size(), 2u);
  ASSERT_TRUE(StepUntil(
      [&] {
        return warriors[0]->Anim()->CurrentTrigger() == "Idle" && warriors[1]->Anim()->CurrentTrigger() == "Idle";
      },
      15));
  for (Citizen* citizen : citizens) EXPECT_FALSE(citizen->Object().ActiveSelf());
  // Two enemies far from the warriors, walking to their own marker.
  SpawnEnemy({-15, 0, 25}, NewEnemyData());
  SpawnEnemy({15, 0, 25}, NewEnemyData());
  const int money = Money();

  ASSERT_TRUE(StepUntil([&] { return IsDay(); }, 20));
  EXPECT_EQ(EnemyCount(), 0u) << "gone with the dawn frame";
  EXPECT_EQ(CountNamed("EnemyDieEffect"), 2u);
  EXPECT_EQ(CountNamed("PlusOneCoin"), 0u);
  EXPECT_EQ(Money(), money);
  EXPECT_TRUE(haptics->requests.empty());
  // The dawn frame still listed them; the warriors set off in the next one.
  for (Warrior* w : warriors) EXPECT_EQ(w->Anim()->CurrentTrigger(), "Idle");
  StepFrames(1);
  for (Warrior* w : warriors) {
    EXPECT_EQ(w->Anim()->CurrentTrigger(), "Run");
    EXPECT_FALSE(w->Object().GetComponent<NavAgent>()->IsStopped());
  }

  ASSERT_TRUE(StepUntil([&] { return !warriors[0]->Object().ActiveSelf() && !warriors[1]->Object().ActiveSelf(); },
                        15));
  for (Warrior* w : warriors) EXPECT_LE(Vec3::Distance(w->Node().Position(), Home()), warriorData->DistanceToTarget);
  for (Citizen* citizen : citizens) EXPECT_TRUE(citizen->Object().ActiveSelf()) << "one citizen per warrior";
}

TEST_F(WarriorTest, WarriorSentToSleepInTheMiddleOfAFightWakesWithItsDetectorOn) {
  Build({.dailyTime = 20});
  UntilNight();
  Warrior& warrior = WaitingWarrior();
  auto data = NewEnemyData();
  data->Speed = 0;
  data->Damage = 0;
  Ref<Enemy> enemy(SpawnEnemy(warrior.Node().Position() + Vec3{0.5f, 0, 0}, data));
  ASSERT_TRUE(StepUntil([&] { return warrior.Anim()->CurrentTrigger() == "Attack"; }, 2));
  ASSERT_FALSE(warrior.EnemyChecker()->Enabled());

  // As at a dawn whose walk home ends before the next hit: asleep with the
  // fight routine ended and the enemy gone.
  warrior.Object().SetActive(false);
  scene->DestroyImmediate(enemy->Object());
  StepFrames(1);

  warrior.ActivateWarriorWhenNight();
  EXPECT_TRUE(warrior.EnemyChecker()->Enabled());
  EXPECT_FALSE(warrior.Busy());
  Ref<Enemy> next(SpawnEnemy(warrior.Node().Position() + Vec3{0, 0, 2}, NewEnemyData()));
  EXPECT_TRUE(StepUntil([&] { return warrior.Target() == next.Get(); }, 1));
}

}  // namespace
}  // namespace hg::test
