// The shipped towers over the first five nights of an idle village (nobody
// taps anything): the cannonballs make a fair share of the kills, and a
// towers house at level 3 earns the village more than one at level 1. Kills
// are counted by cause through the village's event feed, as the balance
// report counts them.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "core/Game.h"
#include "core/GameEvent.h"
#include "core/Player.h"
#include "support/ShippedVillage.h"

namespace hg::test {
namespace {

constexpr float kDt = 1.0f / 60.0f;  // the headless host's frame
constexpr int kNights = 5;
constexpr uint64_t kSeed = 1;

struct NightsPlayed {
  int byWarriors = 0;
  int byCannonballs = 0;
  int moneyAtNight = 0;  // money earned during the nights
  int Kills() const { return byWarriors + byCannonballs; }
};

/// A village past its tutorial with every building built at level 1 but the
/// towers house.
std::string SavedVillage(int towersLevel) {
  auto house = [](const char* id, int level) {
    return std::string("{\"Id\":\"") + id + "\",\"Level\":" + std::to_string(level) + ",\"WasBuilt\":true}";
  };
  return "{\"HouseDatas\":[" + house("Sawmill", 1) + "," + house("Smithy", 1) + "," +
         house("TowersHouse", towersLevel) + "," + house("Bank", 1) + "," + house("MainHouse", 1) +
         "],\"Money\":10,\"Wood\":10,\"CurrentDay\":1,\"FirstStart\":false}";
}

/// Plays nights 1 to kNights of the shipped village started from `savedText`
/// (a new game when empty) without any input.
NightsPlayed PlayIdleNights(const std::string& savedText) {
  std::unique_ptr<GameSession> session = StartShippedVillage({.saved = savedText, .seed = kSeed});
  if (!session) return {};
  const Game* game = session->GetScene().FindFirst<Game>();
  const Player* player = session->GetScene().FindFirst<Player>();

  NightsPlayed played;
  session->Events().Subscribe([&played](const GameEvent& e) {
    if (e.kind != GameEventKind::EnemyKilled) return;
    if (e.cause == KillCause::Warrior) ++played.byWarriors;
    if (e.cause == KillCause::Cannonball) ++played.byCannonballs;
  });
  int nights = 0;
  bool wasDay = true;
  int moneyAtDusk = 0;
  for (long frame = 0; nights < kNights && frame < 60L * 60 * 60; ++frame) {
    session->Step(kDt);
    if (wasDay && !game->DayIsNow()) moneyAtDusk = player->Money;
    if (!wasDay && game->DayIsNow()) {
      played.moneyAtNight += player->Money - moneyAtDusk;
      ++nights;
    }
    wasDay = game->DayIsNow();
  }
  EXPECT_EQ(nights, kNights);
  return played;
}

TEST(TowersTuning, CannonballsMakeAQuarterOfTheKillsOfAnIdleVillage) {
  const NightsPlayed played = PlayIdleNights("");
  ASSERT_GT(played.Kills(), 0);
  EXPECT_GE(4 * played.byCannonballs, played.Kills())
      << played.byCannonballs << " of " << played.Kills() << " kills by cannonballs";
  EXPECT_GT(played.byWarriors, 0) << "the warriors still fight";
}

TEST(TowersTuning, ATowersHouseAtLevelThreeEarnsMoreThanAtLevelOne) {
  const NightsPlayed one = PlayIdleNights(SavedVillage(1));
  const NightsPlayed three = PlayIdleNights(SavedVillage(3));
  EXPECT_GT(three.moneyAtNight, one.moneyAtNight);
  EXPECT_GT(three.byCannonballs, one.byCannonballs);
}

}  // namespace
}  // namespace hg::test
