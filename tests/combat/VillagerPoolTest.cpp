// Citizens and warriors are one pool of villagers: once the turn of the day
// has played out, every citizen is awake and every warrior asleep by day, and
// the reverse by night, whenever a warrior fell around the turn.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "CombatVillage.h"

namespace hg::test {
namespace {

constexpr float kPhase = 20;  // seconds of each day and night
constexpr int kFramesPerPhase = static_cast<int>(kPhase / kStep);

struct PoolCase {
  const char* what;
  bool beforeDawn;      // the death comes before dawn (else before dusk)
  int framesBeforeTurn; // 1: in the last frame of the phase
};
void PrintTo(const PoolCase& c, std::ostream* os) { *os << c.what; }

class VillagerPool : public CombatVillage, public ::testing::WithParamInterface<PoolCase> {
 protected:
  std::vector<Citizen*> AllCitizens() const { return Live(EntitiesManager::Instance()->Citizens); }
  std::vector<Warrior*> AllWarriors() const { return Live(EntitiesManager::Instance()->Warriors); }
  template <typename T>
  static std::vector<T*> Live(const std::vector<EntityRef<T>>& list) {
    std::vector<T*> out;
    for (const auto& e : list) {
      if (T* t = e.Get()) out.push_back(t);
    }
    return out;
  }
  template <typename T>
  static int Awake(const std::vector<T*>& units) {
    int n = 0;
    for (const T* u : units) n += u->Object().ActiveSelf() ? 1 : 0;
    return n;
  }
  /// Steps to the first frame of the other phase.
  void UntilTurn() {
    const bool day = IsDay();
    ASSERT_TRUE(StepUntil([&] { return IsDay() != day; }, 2 * kPhase));
  }
  /// Lets the walks home of the turn end, then checks the whole pool.
  void ExpectPoolSettled(const char* when) {
    StepSeconds(kPhase / 2);
    const auto citizens = AllCitizens();
    const auto warriors = AllWarriors();
    ASSERT_EQ(citizens.size(), 2u) << when;
    ASSERT_EQ(warriors.size(), 2u) << when;
    if (IsDay()) {
      EXPECT_EQ(Awake(citizens), 2) << when << ": every citizen awake by day";
      EXPECT_EQ(Awake(warriors), 0) << when << ": every warrior asleep by day";
    } else {
      EXPECT_EQ(Awake(citizens), 0) << when << ": every citizen asleep by night";
      EXPECT_EQ(Awake(warriors), 2) << when << ": every warrior awake by night";
    }
  }
};

INSTANTIATE_TEST_SUITE_P(
    Deaths, VillagerPool,
    ::testing::Values(PoolCase{"last frame of the night: the replacement comes by day", true, 1},
                      PoolCase{"0.25 s before dawn: the replacement comes by night", true, 4},
                      PoolCase{"last frame of the day: the replacement comes by night", false, 1},
                      PoolCase{"0.25 s before dusk: the replacement comes by day", false, 4}));

TEST_P(VillagerPool, TheTurnOfThePhaseLeavesEveryoneInTheirRole) {
  const PoolCase& c = GetParam();
  Build({.dailyTime = kPhase, .mainHouse = true, .rallyRadius = 1});
  UntilNight();
  if (!c.beforeDawn) UntilTurn();
  ExpectPoolSettled("before the death");
  // The phase began at its turn frame; kFramesPerPhase frames later it ends.
  StepFrames(kFramesPerPhase - static_cast<int>(kPhase / 2 / kStep) - c.framesBeforeTurn);
  const bool phase = IsDay();
  Warrior* fallen = AllWarriors().front();
  fallen->GetDamage(fallen->HealthPoints());
  StepFrames(c.framesBeforeTurn);
  ASSERT_NE(IsDay(), phase) << "the death came " << c.framesBeforeTurn << " frame(s) before the turn";

  ExpectPoolSettled("after the turn");
  UntilTurn();
  ExpectPoolSettled("after the next turn");
  UntilTurn();
  ExpectPoolSettled("after the one after");
}

}  // namespace
}  // namespace hg::test
