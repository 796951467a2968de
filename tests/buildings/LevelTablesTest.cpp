// The level-dependent values of the sawmill, smithy, towers house and bank:
// what a saved level restores to, and that completed upgrades reach the same
// values as restoring at the new level.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

#include "buildings/BankHouseModel.h"
#include "buildings/SawmillHouseModel.h"
#include "buildings/SmithyHouseModel.h"
#include "buildings/TowersHouseModel.h"
#include "persistence/HouseData.h"

namespace hg::test {
namespace {

std::shared_ptr<HouseData> SavedAt(int level) {
  auto data = std::make_shared<HouseData>();
  data->Id = "house";
  data->Level = level;
  return data;
}

// Makes the completed level step reachable without a scene: an upgrade's
// routine ends in exactly this call.
template <class Model>
class Stepped : public Model {
 public:
  using Model::Model;
  using Model::Upgrade;
};

// A model restored at `level` from `record`.
template <class Model, class Record>
std::unique_ptr<Stepped<Model>> Restored(const Record& record, int level) {
  auto model = std::make_unique<Stepped<Model>>(record);
  model->SetLevel(SavedAt(level));
  return model;
}

TEST(SawmillLevels, DefaultRecordFollowsTheLevelTable) {
  struct Row {
    int level, capacity, woodPerSecond, additionalWood;
  };
  const std::vector<Row> rows = {{1, 10, 1, 1},   {2, 17, 2, 2},   {3, 29, 3, 3},   {4, 50, 4, 4},
                                 {5, 87, 5, 5},   {6, 152, 6, 6},  {7, 266, 7, 7},  {8, 465, 8, 8},
                                 {9, 813, 9, 9},  {10, 1422, 10, 10}};
  const SawmillHouseData record;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.level);
    auto model = Restored<SawmillHouseModel>(record, r.level);
    EXPECT_EQ(model->Capacity(), r.capacity);
    EXPECT_EQ(model->WoodPerSecond(), r.woodPerSecond);
    EXPECT_EQ(model->AdditionalWood(), r.additionalWood);
    EXPECT_EQ(model->AvailableWood(), 0);  // the store is never restored
  }
}

TEST(SmithyLevels, BonusesGrowByTheirIncreasePerLevel) {
  struct Row {
    int strength, strengthStep, hp, hpStep, wood, woodStep, money, moneyStep;
    int level;
    int expectStrength, expectHp, expectWood, expectMoney;
  };
  const std::vector<Row> rows = {
      {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},    // defaults at level 1
      {1, 1, 1, 1, 1, 1, 1, 1, 4, 4, 4, 4, 4},    // defaults at level 4
      {1, 1, 1, 1, 1, 1, 2, 5, 3, 3, 3, 3, 12},   // money 2 + 2 x 5
      {3, 0, 5, 2, 0, 7, 1, 1, 5, 3, 13, 28, 5},  // each bonus on its own step
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "level " << r.level << ", money " << r.money);
    SmithyHouseData record;
    record.AdditionalStrength = r.strength;
    record.AdditionalStrengthIncreaseValue = r.strengthStep;
    record.AdditionalHP = r.hp;
    record.AdditionalHPIncreaseValue = r.hpStep;
    record.AdditionalWood = r.wood;
    record.AdditionalWoodIncreaseValue = r.woodStep;
    record.AdditionalMoney = r.money;
    record.AdditionalMoneyIncreaseValue = r.moneyStep;
    auto model = Restored<SmithyHouseModel>(record, r.level);
    EXPECT_EQ(model->AdditionalStrength(), r.expectStrength);
    EXPECT_EQ(model->AdditionalHP(), r.expectHp);
    EXPECT_EQ(model->AdditionalWood(), r.expectWood);
    EXPECT_EQ(model->AdditionalMoney(), r.expectMoney);
  }
}

TEST(TowersLevels, DamageGrowsByItsIncreasePerLevel) {
  struct Row {
    int damage, step, level, expected;
  };
  const std::vector<Row> rows = {{1, 1, 1, 1}, {1, 1, 5, 5}, {2, 3, 3, 8}, {2, 3, 4, 11}, {7, 0, 9, 7}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "damage " << r.damage << " + " << r.step << " at level " << r.level);
    TowersHouseData record;
    record.Damage = r.damage;
    record.DamageIncreaseValue = r.step;
    EXPECT_EQ(Restored<TowersHouseModel>(record, r.level)->Damage(), r.expected);
  }
}

TEST(BankLevels, TransactionValueIsTruncatedAtEveryLevel) {
  // Single precision: 10 x 0.9f is exactly 9 (in double it would be 8.99...,
  // truncated to 8), and every later level starts from the truncated value,
  // down to 1 and no lower (0.9 of 1 truncates to 0, which would trade nothing).
  const std::vector<int> byLevel = {10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  const BankHouseData record;
  for (size_t i = 0; i < byLevel.size(); ++i) {
    const int level = static_cast<int>(i) + 1;
    SCOPED_TRACE(level);
    auto model = Restored<BankHouseModel>(record, level);
    EXPECT_EQ(model->TransactionValue(), byLevel[i]);
    // Both trades pay value x koeff and receive koeff.
    EXPECT_EQ(model->WoodCount(), byLevel[i]);
    EXPECT_EQ(model->MoneyCount(), byLevel[i]);
    EXPECT_EQ(model->MoneyResultCount(), 1);
    EXPECT_EQ(model->WoodResultCount(), 1);
  }
}

TEST(BankLevels, AmountsFollowTheKoeff) {
  struct Row {
    int value, koeff;
    float factor;
    int level, pays, receives;
  };
  const std::vector<Row> rows = {
      {10, 1, 0.9f, 1, 10, 1},  // the default record
      {10, 5, 0.9f, 2, 45, 5},  // 9 x 5
      {0, 5, 0.9f, 1, 0, 0},    // a rate of 0 makes every amount 0, no division by it
      {0, 5, 0.9f, 4, 0, 0},    // an authored 0 is no floor's business
      {3, 2, 0.5f, 6, 2, 2},    // 3 -> 1 -> held at 1
      {100, 3, 1.0f, 7, 300, 3},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.value << " x " << r.koeff << " at level " << r.level);
    BankHouseData record;
    record.TransactionValue = r.value;
    record.TransactionValueKoeff = r.koeff;
    record.TransactionValueDecreaseValue = r.factor;
    auto model = Restored<BankHouseModel>(record, r.level);
    EXPECT_EQ(model->WoodCount(), r.pays);
    EXPECT_EQ(model->MoneyCount(), r.pays);
    EXPECT_EQ(model->MoneyResultCount(), r.receives);
    EXPECT_EQ(model->WoodResultCount(), r.receives);
  }
}

// Upgrading step by step from level 1 and restoring at the reached level give
// the same values, the base cost and time included (1784 and 371 at level 8).
template <class Model, class Record, class Values>
void ExpectUpgradesMatchRestoring(const Record& record, Values values) {
  auto upgraded = Restored<Model>(record, 1);
  for (int level = 2; level <= 10; ++level) {
    SCOPED_TRACE(level);
    upgraded->Upgrade();
    auto restored = Restored<Model>(record, level);
    EXPECT_EQ(upgraded->Level(), level);
    EXPECT_EQ(values(*upgraded), values(*restored));
    EXPECT_EQ(upgraded->UpgradingCost(), restored->UpgradingCost());
    EXPECT_EQ(upgraded->BuildingTime(), restored->BuildingTime());
    if (level == 8) {
      EXPECT_EQ(upgraded->UpgradingCost(), 1784);
      EXPECT_EQ(upgraded->BuildingTime(), 371);
    }
  }
}

TEST(LevelSteps, UpgradesReachTheRestoredValues) {
  ExpectUpgradesMatchRestoring<SawmillHouseModel>(SawmillHouseData{}, [](const SawmillHouseModel& m) {
    return std::vector<int>{m.Capacity(), m.WoodPerSecond(), m.AdditionalWood()};
  });
  SmithyHouseData smithy;
  smithy.AdditionalMoneyIncreaseValue = 5;
  smithy.AdditionalHPIncreaseValue = 2;
  ExpectUpgradesMatchRestoring<SmithyHouseModel>(smithy, [](const SmithyHouseModel& m) {
    return std::vector<int>{m.AdditionalStrength(), m.AdditionalHP(), m.AdditionalWood(), m.AdditionalMoney()};
  });
  TowersHouseData towers;
  towers.DamageIncreaseValue = 3;
  ExpectUpgradesMatchRestoring<TowersHouseModel>(towers,
                                                 [](const TowersHouseModel& m) { return std::vector<int>{m.Damage()}; });
  BankHouseData bank;
  bank.TransactionValueKoeff = 5;
  ExpectUpgradesMatchRestoring<BankHouseModel>(bank, [](const BankHouseModel& m) {
    return std::vector<int>{m.TransactionValue(), m.WoodCount(), m.MoneyResultCount(), m.MoneyCount(),
                            m.WoodResultCount()};
  });
}

TEST(LevelSteps, ExtremeRecordsSaturateInsteadOfOverflowing) {
  SawmillHouseData sawmill;
  sawmill.Capacity = 1'000'000'000;
  sawmill.WoodPerSecondIncreaseValue = 1'000'000'000;
  auto mill = Restored<SawmillHouseModel>(sawmill, 10);
  EXPECT_EQ(mill->Capacity(), INT_MAX);
  EXPECT_EQ(mill->WoodPerSecond(), INT_MAX);

  BankHouseData bank;
  bank.TransactionValue = 1'000'000;
  bank.TransactionValueKoeff = 1'000'000;
  bank.TransactionValueDecreaseValue = 1.0f;
  auto rate = Restored<BankHouseModel>(bank, 1);
  EXPECT_EQ(rate->WoodCount(), INT_MAX);
  EXPECT_EQ(rate->MoneyCount(), INT_MAX);
}

}  // namespace
}  // namespace hg::test
