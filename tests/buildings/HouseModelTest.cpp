// The house model's numbers: the truncating single-precision level step, the
// values restored from a saved level, and what a damaged saved level becomes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "buildings/BasicHouseModel.h"
#include "buildings/MainHouseModel.h"
#include "platform/scene/Log.h"

namespace hg {
namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

std::shared_ptr<HouseData> Saved(const char* id, int level, bool built = false) {
  auto d = std::make_shared<HouseData>();
  d->Id = id;
  d->Level = level;
  d->WasBuilt = built;
  return d;
}

TEST(LevelStep, MultipliesInSinglePrecisionAndTruncates) {
  struct Case {
    int value;
    float factor;
    int expected;
  };
  const Case cases[] = {
      {10, 2.1f, 21},
      {21, 2.1f, 44},          // 44.1
      {170, 1.3f, 220},        // 220.99998 in single precision, not 221
      {10, 0.9f, 9},           // exactly 9 in single precision (8 if widened to double first)
      {10, 1.0f, 10},          // a factor of 1 keeps the value
      {1, 0.9f, 0},            // below 1 the value falls to 0 ...
      {0, 2.1f, 0},            // ... and stays there
      {-10, 2.1f, -21},        // truncation is toward zero
      {1125202048, 2.1f, kIntMax},  // an overflowing product saturates
      {kIntMax, 2.1f, kIntMax},
      {kIntMin, 2.0f, kIntMin},
      {5, std::nanf(""), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BasicHouseModel::LevelStep(c.value, c.factor), c.expected) << c.value << " x " << c.factor;
  }
}

TEST(HouseModel, RestoresCostAndTimeFromTheSavedLevel) {
  struct Case {
    int level;
    int cost;
    int time;
  };
  // The shipped defaults: 10 money x 2.1, 60 s x 1.3.
  const Case cases[] = {
      {1, 10, 60},     {2, 21, 78},     {3, 44, 101},   {4, 92, 131},   {5, 193, 170},
      {6, 405, 220},   {7, 850, 286},   {8, 1784, 371}, {9, 3746, 482}, {10, 7866, 626},
      {26, 1125202048, 41501},
      {27, kIntMax, 53951},   // the cost step overflows int here and saturates
      {100, kIntMax, kIntMax},
  };
  for (const Case& c : cases) {
    BasicHouseModel model{BasicHouseData{}};
    model.SetLevel(Saved("House", c.level));
    EXPECT_EQ(model.Level(), c.level);
    EXPECT_EQ(model.UpgradingCost(), c.cost) << "level " << c.level;
    EXPECT_EQ(model.BuildingTime(), c.time) << "level " << c.level;
    EXPECT_FALSE(model.BuildingInProcess());
  }
}

TEST(HouseModel, DamagedSavedLevelIsCorrectedWithAWarning) {
  struct Case {
    int saved;
    int restored;
    int cost;
  };
  // Below 1 a level means nothing; far above any reachable level the
  // per-level loops (and the main house's spawning) would run away.
  const Case cases[] = {
      {0, 1, 10},
      {-7, 1, 10},
      {kIntMin, 1, 10},
      {BasicHouseModel::kMaxLevel, BasicHouseModel::kMaxLevel, kIntMax},
      {BasicHouseModel::kMaxLevel + 1, BasicHouseModel::kMaxLevel, kIntMax},
      {kIntMax, BasicHouseModel::kMaxLevel, kIntMax},
  };
  for (const Case& c : cases) {
    LogCapture log;
    auto data = Saved("Sawmill", c.saved);
    BasicHouseModel model{BasicHouseData{}};
    model.SetLevel(data);
    EXPECT_EQ(model.Level(), c.restored) << c.saved;
    EXPECT_EQ(data->Level, c.restored) << "the shared record is corrected, so the next save stores it";
    EXPECT_EQ(model.UpgradingCost(), c.cost) << c.saved;
    EXPECT_EQ(log.CountContaining("House 'Sawmill' was saved at level"), c.saved == c.restored ? 0 : 1) << c.saved;
  }
}

TEST(HouseModel, AuthoredValuesAndFactors) {
  BasicHouseData data;
  data.UpgradingCost = 7;
  data.UpgradingCostIncreaseValue = 0.5f;
  data.BuildingTime = 0;
  data.BuildingTimeIncreaseValue = 3.f;
  data.Level = 9;  // never read: the live level is the saved record's
  BasicHouseModel model{data};
  model.SetLevel(Saved("House", 3));
  EXPECT_EQ(model.Level(), 3);
  EXPECT_EQ(model.UpgradingCost(), 1);  // 7 -> 3 -> 1
  EXPECT_EQ(model.BuildingTime(), 0);
}

TEST(MainHouseModel, TargetGrowsWithTheLevelAndTheRecordReadsBuilt) {
  struct Case {
    int count, increase, level, target;
  };
  const Case cases[] = {{2, 2, 1, 2}, {2, 2, 3, 6}, {2, 2, 4, 8}, {2, 3, 1, 2}, {2, 3, 5, 14}, {5, 0, 7, 5}};
  for (const Case& c : cases) {
    MainHouseData data;
    data.CitizensCount = c.count;
    data.CitizensIncreaseValue = c.increase;
    MainHouseModel model{data};
    auto saved = Saved("MainHouse", c.level, false);
    model.SetLevel(saved);
    EXPECT_EQ(model.CitizensCount(), c.target) << c.count << "+" << c.increase << " at " << c.level;
    EXPECT_TRUE(saved->WasBuilt);
    MainHouseData written;
    model.Save(written);
    EXPECT_EQ(written.Level, c.level);
    EXPECT_EQ(written.CitizensCount, c.target);
    EXPECT_EQ(written.UpgradingCost, model.UpgradingCost());
  }
}

}  // namespace
}  // namespace hg
