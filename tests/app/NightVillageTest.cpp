// The shipped village at night: enemies come out of the forest with the
// strength of the village's level, the warriors and the towers hold a new
// village's first night, and the towers alone can bring down an enemy that
// stands by the village.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "buildings/TowersHouse.h"
#include "combat/Cannonball.h"
#include "combat/Enemy.h"
#include "core/EntitiesManager.h"
#include "core/Game.h"
#include "core/Player.h"
#include "platform/scene/Colour.h"
#include "platform/scene/HealthBar.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/physics/Collider.h"
#include "scenery/AnimDriver.h"
#include "support/ShippedVillage.h"

namespace hg::test {
namespace {

constexpr float kDt = 1.0f / 50.0f;

struct Levels {
  int main, smithy, towers;
};

/// A saved village with every building built at the given levels, past its
/// tutorial.
std::string SavedVillage(Levels l) {
  auto house = [](const char* id, int level) {
    return std::string("{\"Id\":\"") + id + "\",\"Level\":" + std::to_string(level) + ",\"WasBuilt\":true}";
  };
  return "{\"HouseDatas\":[" + house("Sawmill", 1) + "," + house("Smithy", l.smithy) + "," +
         house("TowersHouse", l.towers) + "," + house("Bank", 1) + "," + house("MainHouse", l.main) +
         "],\"Money\":10,\"Wood\":0,\"CurrentDay\":1,\"FirstStart\":false}";
}

class NightVillage : public ::testing::Test {
 protected:
  /// Starts the shipped village from `savedText` (a new game when empty).
  void Start(const std::string& savedText) {
    session.reset();  // one village at a time: its managers are the scene's singletons
    session = StartShippedVillage({.saved = savedText, .seed = 7});
    ASSERT_NE(session, nullptr);
    game = scene().FindFirst<Game>();
    player = scene().FindFirst<Player>();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(player, nullptr);
  }
  Scene& scene() { return session->GetScene(); }
  void Step() { session->Step(kDt); }
  void StepUntilNight() {
    for (int i = 0; i < 100000 && game->DayIsNow(); ++i) Step();
    ASSERT_FALSE(game->DayIsNow());
  }
  std::vector<Enemy*> Enemies() const {
    std::vector<Enemy*> out;
    for (const auto& e : EntitiesManager::Instance()->Enemies) {
      if (Enemy* enemy = e.Get()) out.push_back(enemy);
    }
    return out;
  }

  std::unique_ptr<GameSession> session;
  const Game* game = nullptr;
  const Player* player = nullptr;
};

TEST_F(NightVillage, EnemiesTakeTheRecordOfTheVillagesAverageLevel) {
  struct Case {
    Levels levels;
    const char* record;
  };
  // (towers + main + smithy) / 3, truncated; beyond the last record the
  // strongest one stays in use.
  const Case cases[] = {
      {{1, 1, 1}, "EnemyData1"}, {{2, 2, 1}, "EnemyData1"}, {{3, 3, 3}, "EnemyData3"},
      {{4, 5, 6}, "EnemyData5"}, {{12, 12, 12}, "EnemyData12"}, {{50, 50, 50}, "EnemyData40"},
  };
  float weakerHealth = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    Start(SavedVillage(c.levels));
    StepUntilNight();
    std::vector<Enemy*> enemies;
    for (int i = 0; i < 50 && enemies.empty(); ++i) {
      Step();
      enemies = Enemies();
    }
    ASSERT_EQ(enemies.size(), 1u);
    const Enemy& enemy = *enemies.front();
    ASSERT_TRUE(enemy.EnemyData);
    EXPECT_EQ(enemy.EnemyData->Name, c.record);
    EXPECT_EQ(enemy.Object().Tag(), "Enemy");
    // Detected by warriors through its first volume, a trigger; found by
    // blasts through that one and through its body, engaged or not.
    ASSERT_NE(enemy.WarriorChecker(), nullptr);
    EXPECT_TRUE(enemy.WarriorChecker()->IsTrigger);
    ASSERT_NE(enemy.Body(), nullptr);
    EXPECT_EQ(enemy.Body()->Object().Tag(), "EnemyBody");
    EXPECT_NE(enemy.Body(), enemy.WarriorChecker());
    ASSERT_NE(enemy.Anim(), nullptr);
    EXPECT_EQ(enemy.Anim()->CurrentTrigger(), "Run");
    // Stronger villages meet tougher enemies.
    EXPECT_GE(enemy.HealthPoints(), weakerHealth);
    weakerHealth = enemy.HealthPoints();
  }
}

TEST_F(NightVillage, ANewVillageHoldsItsFirstNightAndEachKillPays) {
  Start("");
  StepUntilNight();
  const int moneyAtDusk = player->Money;
  std::vector<Ref<Enemy>> seen;
  size_t mostAtOnce = 0, aliveBeforeDawn = 0;
  while (!game->DayIsNow()) {
    Step();
    if (game->DayIsNow()) break;
    const std::vector<Enemy*> enemies = Enemies();
    for (Enemy* e : enemies) {
      auto known = [e](const Ref<Enemy>& r) { return r.Get() == e; };
      if (std::none_of(seen.begin(), seen.end(), known)) seen.emplace_back(e);
    }
    mostAtOnce = std::max(mostAtOnce, enemies.size());
    aliveBeforeDawn = enemies.size();
  }
  const int spawned = static_cast<int>(seen.size());
  const int killed = spawned - static_cast<int>(aliveBeforeDawn);
  // An enemy every few seconds all night long, met one or two at a time:
  // only the last few out of the forest are still walking at dawn.
  EXPECT_GE(spawned, 10);
  EXPECT_LE(mostAtOnce, 4u);
  EXPECT_LE(aliveBeforeDawn, 3u);
  // A level-1 kill pays 1 plus the (unbuilt, level-1) smithy's 1.
  EXPECT_EQ(player->Money - moneyAtDusk, 2 * killed);
  // The ones left vanish at dawn, without a reward.
  EXPECT_TRUE(Enemies().empty());
}

TEST_F(NightVillage, TheTowersAloneBringDownAnEnemyByTheVillage) {
  Start(SavedVillage({1, 1, 1}));
  // By day the warriors sleep; only the two towers can fight.
  const SceneObject* marker = scene().FindWithTag("DefaultPositionEnemy");
  ASSERT_NE(marker, nullptr);
  auto tmpl = session->Content().FindTemplate("Enemy");
  ASSERT_NE(tmpl, nullptr);
  Ref<Enemy> enemy(tmpl->Instantiate(scene(), marker->Node().Position(), Quat::Identity()).GetComponent<Enemy>());
  ASSERT_TRUE(enemy);
  const float health = enemy->EnemyData->HealthPoints;
  const int damage = EntitiesManager::Instance()->TowersHouse->Damage();
  const int money = player->Money;

  std::vector<Ref<Cannonball>> balls;
  float lowest = health;
  for (int i = 0; i < 30 * 50 && enemy; ++i) {
    Step();
    for (Cannonball* c : scene().FindAll<Cannonball>()) {
      auto known = [c](const Ref<Cannonball>& r) { return r.Get() == c; };
      if (std::none_of(balls.begin(), balls.end(), known)) balls.emplace_back(c);
    }
    if (enemy) lowest = std::min(lowest, enemy->HealthPoints());
  }
  EXPECT_FALSE(enemy) << "still at " << lowest << " of " << health;
  EXPECT_TRUE(game->DayIsNow());
  // Every blast took the towers house's damage; it took several of them.
  EXPECT_GE(static_cast<float>(balls.size()), health / static_cast<float>(damage));
  EXPECT_EQ(player->Money - money, 2);
}

// Friend and foe health bars stay apart for a player who cannot tell red
// from green: their colours as drawn, seen through a simulation of
// deuteranopia and of protanopia (Machado, Oliveira and Fernandes, 2009, at
// full severity, on linear light), still differ by far more than two
// colours a player could mix up, and their shapes differ whatever the eye.
namespace cvd {

struct Rgb {
  double r, g, b;
};
using Matrix = double[3][3];
constexpr Matrix kNormal = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
constexpr Matrix kDeuteranopia = {
    {0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}};
constexpr Matrix kProtanopia = {
    {0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}};

double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// The colour (sRGB, 0 to 1) as the eye of `m` sees it, in linear light.
Rgb Seen(Colour c, const Matrix& m) {
  const double in[3] = {Linear(c.r), Linear(c.g), Linear(c.b)};
  double out[3];
  for (int i = 0; i < 3; ++i) out[i] = std::clamp(m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2], 0.0, 1.0);
  return {out[0], out[1], out[2]};
}

// CIE 1976 colour difference of two linear colours (D65 white).
double DeltaE(Rgb a, Rgb b) {
  auto lab = [](Rgb c) {
    const double x = (0.4124 * c.r + 0.3576 * c.g + 0.1805 * c.b) / 0.95047;
    const double y = 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
    const double z = (0.0193 * c.r + 0.1192 * c.g + 0.9505 * c.b) / 1.08883;
    auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    return std::array<double, 3>{116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
  };
  auto p = lab(a), q = lab(b);
  return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]));
}

// Two colours this far apart read as two kinds at a glance.
constexpr double kApart = 40;

}  // namespace cvd

TEST_F(NightVillage, FriendAndFoeBarsStayApartForRedGreenColourBlindPlayers) {
  Start(SavedVillage({1, 1, 1}));
  StepUntilNight();
  // Warriors wake as citizens come home; the first enemies come out soon after.
  std::vector<const HealthBar*> friends, foes;
  for (int i = 0; i < 5000 && (friends.empty() || foes.empty()); ++i) {
    Step();
    friends.clear();
    foes.clear();
    for (const HealthBar* bar : scene().FindAll<HealthBar>()) {
      if (bar->Object().Tag() == "Warrior") friends.push_back(bar);
      if (bar->Object().Tag() == "Enemy") foes.push_back(bar);
    }
  }
  ASSERT_FALSE(friends.empty());
  ASSERT_FALSE(foes.empty());
  // The shape and the outline follow the side, whatever the colours.
  for (const HealthBar* f : friends) EXPECT_EQ(f->GetSide(), HealthBar::Side::Friend);
  for (const HealthBar* e : foes) EXPECT_EQ(e->GetSide(), HealthBar::Side::Foe);

  struct Vision {
    const char* name;
    const cvd::Matrix& eye;
  };
  for (const Vision& v : {Vision{"normal", cvd::kNormal}, Vision{"deuteranopia", cvd::kDeuteranopia},
                          Vision{"protanopia", cvd::kProtanopia}}) {
    SCOPED_TRACE(v.name);
    for (const HealthBar* f : friends) {
      for (const HealthBar* e : foes) {
        EXPECT_GT(cvd::DeltaE(cvd::Seen(f->GetColour(), v.eye), cvd::Seen(e->GetColour(), v.eye)), cvd::kApart);
      }
    }
  }
  // The measure sees the fault it guards against: the red and green the
  // bars once had both turn yellow to a deuteranope.
  const Colour oldFriend{0.35f, 0.9f, 0.35f, 1}, oldFoe{0.95f, 0.25f, 0.15f, 1};
  EXPECT_LT(cvd::DeltaE(cvd::Seen(oldFriend, cvd::kDeuteranopia), cvd::Seen(oldFoe, cvd::kDeuteranopia)), cvd::kApart);
}

}  // namespace
}  // namespace hg::test
