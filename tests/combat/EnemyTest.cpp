#include <gtest/gtest.h>

#include <limits>

#include "CombatVillage.h"
#include "core/GameEventFeed.h"
#include "platform/scene/HealthBar.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/Ref.h"
#include "platform/scene/TextLabel.h"
#include "scenery/AnimDriver.h"
#include "scenery/HitFeedback.h"

namespace hg::test {
namespace {

class EnemyTest : public CombatVillage {};

struct SkinCase {
  int level;
  int skin;
};

class EnemySkin : public EnemyTest, public ::testing::WithParamInterface<SkinCase> {};

INSTANTIATE_TEST_SUITE_P(Levels, EnemySkin,
                         ::testing::Values(SkinCase{1, 0}, SkinCase{2, 0}, SkinCase{3, 1}, SkinCase{4, 1},
                                           SkinCase{5, 2}, SkinCase{6, 2}, SkinCase{8, 3}, SkinCase{9, 4},
                                           // Five skins: past level 10 the strongest stays on.
                                           SkinCase{10, 4}, SkinCase{11, 4}, SkinCase{25, 4}, SkinCase{0, 0},
                                           SkinCase{-3, 0}));

TEST_P(EnemySkin, SpawnedEnemyTakesTheHandedRecordWithItsSkinAndFullHealth) {
  templateEnemyData->HealthPoints = 10;
  Build({});
  auto data = NewEnemyData();
  data->Level = GetParam().level;
  data->HealthPoints = 25;
  data->Speed = 4;
  data->AngularSpeed = 90;
  Enemy& enemy = SpawnEnemy({0, 0, 20}, data);
  EXPECT_EQ(enemy.EnemyData.Get(), data.get());
  EXPECT_EQ(enemy.HealthPoints(), 25);
  EXPECT_EQ(ActiveSkin(enemy.Object()), GetParam().skin);
  EXPECT_EQ(enemy.Anim(), enemy.Object().FindDescendant("Skin" + std::to_string(GetParam().skin))->GetComponent<AnimDriver>());
  const NavAgent* agent = enemy.Object().GetComponent<NavAgent>();
  EXPECT_EQ(agent->Speed(), 4);
  EXPECT_EQ(agent->AngularSpeed(), 90);
  ASSERT_EQ(EnemyCount(), 1u);
  EXPECT_EQ(EntitiesManager::Instance()->Enemies[0].Get(), &enemy);

  // Before its first frame the record is applied again: full health.
  enemy.GetDamage(5);
  EXPECT_EQ(enemy.HealthPoints(), 20);
  StepFrames(1);
  EXPECT_EQ(enemy.HealthPoints(), 25);
  EXPECT_EQ(enemy.Anim()->CurrentTrigger(), "Run");
  EXPECT_LE(Vec3::Distance(agent->Destination(), {0, 0, 25}), 0.05f) << "off to its marker";
}

struct RewardCase {
  int smithyLevel;  // 0: no smithy
  int money;
  int reward;
};

class EnemyReward : public EnemyTest, public ::testing::WithParamInterface<RewardCase> {};

// The smithy's money bonus is 1 at level 1 and grows by 1 per level.
INSTANTIATE_TEST_SUITE_P(Smithy, EnemyReward,
                         ::testing::Values(RewardCase{0, 1, 1}, RewardCase{1, 1, 2}, RewardCase{2, 1, 3},
                                           RewardCase{4, 5, 9}));

TEST_P(EnemyReward, KillPaysMoneyPlusTheSmithyBonusOnceShowsItAndVibrates) {
  const RewardCase c = GetParam();
  Build({.smithyLevel = c.smithyLevel});
  auto data = NewEnemyData();
  data->Money = c.money;
  Ref<Enemy> enemy(SpawnEnemy({0, 0, 20}, data));
  StepFrames(1);
  const int before = Money();

  enemy->GetDamage(4);
  EXPECT_EQ(Money(), before);
  enemy->GetDamage(6);  // exactly 0
  EXPECT_EQ(Money(), before + c.reward);
  enemy->GetDamage(6);  // another lethal hit before the destruction takes effect
  EXPECT_EQ(Money(), before + c.reward) << "one kill, one reward";
  EXPECT_EQ(haptics->requests, std::vector<HapticKind>{HapticKind::ShortPulse});
  EXPECT_EQ(CountNamed("EnemyDieEffect"), 1u);
  ASSERT_EQ(CountNamed("PlusOneCoin"), 1u);
  EXPECT_EQ(scene->FindByPath("PlusOneCoin/Text")->GetComponent<TextLabel>()->Text(), "+" + std::to_string(c.reward));

  StepFrames(1);
  EXPECT_FALSE(enemy);
  EXPECT_EQ(EnemyCount(), 0u);
  StepSeconds(2);
  EXPECT_EQ(CountNamed("PlusOneCoin"), 0u) << "the label lives 2 s";
  EXPECT_EQ(CountNamed("EnemyDieEffect"), 0u);
}

// An authored reward at the top of the int range plus the smithy's bonus stops
// there, as the wallet does, rather than wrapping into a loss.
TEST_F(EnemyTest, AHugeRewardPlusTheBonusSaturates) {
  Build({.smithyLevel = 3});
  auto data = NewEnemyData();
  data->Money = std::numeric_limits<int>::max();
  Ref<Enemy> enemy(SpawnEnemy({0, 0, 20}, data));
  StepFrames(1);
  enemy->GetDamage(1e30f);
  EXPECT_EQ(Money(), std::numeric_limits<int>::max());
  ASSERT_EQ(CountNamed("PlusOneCoin"), 1u);
  EXPECT_EQ(scene->FindByPath("PlusOneCoin/Text")->GetComponent<TextLabel>()->Text(), "+2147483647");
}

TEST_F(EnemyTest, KillWithoutEffectTemplatesStillPays) {
  Build({});
  Ref<Enemy> enemy(SpawnEnemy({0, 0, 20}, std::make_shared<EnemyData>()));
  enemy->GetDamage(10);
  EXPECT_EQ(Money(), 1);
  EXPECT_EQ(haptics->requests.size(), 1u);
  StepFrames(1);
  EXPECT_FALSE(enemy);
}

TEST_F(EnemyTest, EnemyStrikesItsWarriorEveryHalfSecondAndWalksBackOnceItFalls) {
  Build({.dailyTime = 20, .enemyMarker = {0, 0, 5}});
  UntilNight();
  Warrior& warrior = SpawnWarrior({0, 0, 0});
  ASSERT_TRUE(StepUntil([&] { return warrior.Anim()->CurrentTrigger() == "Idle"; }, 10));
  Ref<Warrior> target(&warrior);
  const float warriorDamage = warrior.Damage();

  auto data = NewEnemyData();
  data->Damage = 4;  // 10 health: the third strike kills
  data->HealthPoints = 100;
  Enemy& enemy = SpawnEnemy({0, 0, 20}, data);
  ASSERT_TRUE(StepUntil([&] { return enemy.Busy(); }, 10));
  EXPECT_EQ(enemy.Target(), &warrior);
  EXPECT_FALSE(enemy.WarriorChecker()->Enabled());
  ASSERT_TRUE(StepUntil([&] { return enemy.Anim()->CurrentTrigger() == "Attack"; }, 10));
  EXPECT_FALSE(enemy.Busy());
  EXPECT_FALSE(enemy.WarriorChecker()->Enabled());
  EXPECT_EQ(warrior.HealthPoints(), 6) << "the first strike lands at once";
  StepFrames(8);
  EXPECT_EQ(warrior.HealthPoints(), 2);
  StepFrames(7);
  ASSERT_TRUE(target);
  StepFrames(1);
  EXPECT_FALSE(target) << "the third strike, 1 s after the first";
  EXPECT_EQ(CountNamed("WarriorDieEffect"), 1u);

  // At its routine's next step the enemy looks for warriors again and walks to a new spot.
  StepFrames(7);
  EXPECT_FALSE(enemy.WarriorChecker()->Enabled());
  EXPECT_EQ(enemy.Anim()->CurrentTrigger(), "Attack");
  StepFrames(1);
  EXPECT_TRUE(enemy.WarriorChecker()->Enabled());
  EXPECT_EQ(enemy.Anim()->CurrentTrigger(), "Run");
  EXPECT_LE(Vec3::Distance(enemy.Object().GetComponent<NavAgent>()->Destination(), {0, 0, 5}), 0.05f);
  EXPECT_EQ(enemy.HealthPoints(), 100 - 3 * warriorDamage) << "the warrior hit back three times";
}

class EnemyKillNews : public EnemyTest, public ::testing::WithParamInterface<KillCause> {};

INSTANTIATE_TEST_SUITE_P(Causes, EnemyKillNews,
                         ::testing::Values(KillCause::Warrior, KillCause::Cannonball, KillCause::None));

TEST_P(EnemyKillNews, EveryHitAndOneKillWithItsCauseAndRewardReachTheFeed) {
  Build({});
  auto feed = std::make_shared<GameEventFeed>();
  scene->SetService<GameEventFeed>(feed);
  std::vector<GameEvent> news;
  feed->Subscribe([&](const GameEvent& e) { news.push_back(e); });
  auto data = NewEnemyData();
  data->Money = 3;
  Ref<Enemy> enemy(SpawnEnemy({0, 0, 20}, data));
  StepFrames(1);
  news.clear();

  enemy->GetDamage(4, GetParam());
  enemy->GetDamage(6, GetParam());  // lethal
  enemy->GetDamage(6, GetParam());  // dying already: no news
  ASSERT_EQ(news.size(), 3u);
  EXPECT_EQ(news[0].kind, GameEventKind::UnitHit);
  EXPECT_EQ(news[0].subject, "Enemy");
  EXPECT_EQ(news[0].amount, 4);
  EXPECT_EQ(news[1].kind, GameEventKind::UnitHit);
  EXPECT_EQ(news[2].kind, GameEventKind::EnemyKilled);
  EXPECT_EQ(news[2].cause, GetParam());
  EXPECT_EQ(news[2].amount, 3);
}

}  // namespace
}  // namespace hg::test

namespace hg::test {
namespace {

// A hit shows: the bar appears with the share of health left, the model
// flashes and fades back to its own glow; a new night's full health hides the
// bar; a hidden unit shows no flash.
TEST_F(EnemyTest, AHitShowsTheHealthLeftAndFlashesTheModel) {
  Build({});
  auto data = NewEnemyData();  // 10 hit points
  Enemy& enemy = SpawnEnemy({0, 0, 20}, data);
  auto& bar = enemy.Object().AddComponent<HealthBar>();
  auto& feedback = enemy.Object().AddComponent<HitFeedback>();
  auto& model = enemy.Object().AddComponent<MeshRenderer>();
  model.SetGlow({0.2f, 0, 0});
  scene->Awaken(enemy.Object());
  StepFrames(1);
  EXPECT_FALSE(bar.Shown()) << "unhurt units show no bar";

  enemy.GetDamage(4);
  EXPECT_TRUE(bar.Shown());
  EXPECT_NEAR(bar.Fraction(), 0.6f, 1e-5f);
  EXPECT_TRUE(feedback.Flashing());
  EXPECT_GT(model.Glow().y, 0.5f) << "the flash brightens the model";
  StepSeconds(HitFeedback::kFlashSeconds + 0.05f);
  EXPECT_FALSE(feedback.Flashing());
  EXPECT_EQ(model.Glow(), (Vec3{0.2f, 0, 0})) << "the model's own glow comes back";

  enemy.SetData(data);  // full health again
  EXPECT_FALSE(bar.Shown());

  // Hidden mid-flash, the model takes its own glow back at once and is not
  // lit when shown again; a hit while hidden moves the bar and lights nothing.
  enemy.GetDamage(2);
  enemy.Object().SetActive(false);
  EXPECT_FALSE(feedback.Flashing());
  EXPECT_EQ(model.Glow(), (Vec3{0.2f, 0, 0}));
  enemy.GetDamage(2);
  EXPECT_NEAR(bar.Fraction(), 0.6f, 1e-5f);
  enemy.Object().SetActive(true);
  StepFrames(2);
  EXPECT_FALSE(feedback.Flashing());
  EXPECT_EQ(model.Glow(), (Vec3{0.2f, 0, 0}));
}

}  // namespace
}  // namespace hg::test
