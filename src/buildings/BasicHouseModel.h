#pragma once
// The numbers of one building and its timed upgrade: the level (kept in the
// house's saved record, so a save always holds the live level), the cost and
// building time of the next upgrade, and the routine that pays, waits and
// raises the level. Plain object owned by the building's view; it tells the
// view what happens through its two callback lists.
//
// Derived models: construct from their own record (base first), and override
// InitLevelDependantData / Upgrade calling the base first, then applying
// their own increments (Level - 1 times, or once).
#include <memory>
#include <string>
#include <vector>

#include "buildings/BasicHouseData.h"
#include "persistence/HouseData.h"
#include "platform/scene/CallbackList.h"
#include "platform/scene/Routine.h"

namespace hg {

class BasicHouse;

class BasicHouseModel {
 public:
  /// Highest level a saved record is taken at; higher saved levels are
  /// lowered to it with a warning (the per-level loops stay bounded).
  static constexpr int kMaxLevel = 100;

  /// Copies Id, the cost and the building time with their factors; Level is not read.
  explicit BasicHouseModel(const BasicHouseData& data);
  virtual ~BasicHouseModel() = default;
  BasicHouseModel(const BasicHouseModel&) = delete;
  BasicHouseModel& operator=(const BasicHouseModel&) = delete;

  /// One level step: `value` times `factor` in single precision, truncated
  /// toward zero; saturates at the int range (INT_MAX / INT_MIN), NaN gives 0.
  static int LevelStep(int value, float factor);
  /// An additive level step: `value` + `increase`, saturating at the int range.
  static int AddStep(int value, int increase);

  /// Raised when an upgrade starts (after buildingInProcess is set).
  CallbackList<> HouseUpgradingProcessStarted;
  /// Raised when an upgrade has completed (new level, cost and time in place).
  CallbackList<> HouseUpgraded;

  /// The Id copied from the tuning record.
  const std::string& Id() const { return id; }
  /// The live level (HouseData.Level); asserts when no record is assigned yet.
  int Level() const;
  /// Money the next upgrade costs.
  int UpgradingCost() const { return upgradingCost; }
  /// Seconds the next upgrade takes.
  int BuildingTime() const { return buildingTime; }
  /// True from the start of an upgrade until its completion.
  bool BuildingInProcess() const { return buildingInProcess; }
  /// The saved record, or nullptr before assignment.
  const std::shared_ptr<HouseData>& Data() const { return _data; }
  bool HasData() const { return _data != nullptr; }

  /// Assigns the saved record (a level below 1 is raised to 1, one above
  /// kMaxLevel lowered to it, each with a warning; the record is corrected in
  /// place), then runs InitLevelDependantData. Run once per model.
  void SetLevel(std::shared_ptr<HouseData> data);
  /// Only the assignment half of SetLevel (with the same level correction).
  void AssignData(std::shared_ptr<HouseData> data);

  /// The upgrade routine: flag, HouseUpgradingProcessStarted, pay, short
  /// vibration, wait BuildingTime seconds, long vibration, Upgrade(), clear
  /// flag, HouseUpgraded. The caller starts it on its own component. Checks
  /// neither the wallet nor the flag.
  Routine UpgradeWithDelay();
  /// An upgrade paid for in an earlier run taken up again: the routine above
  /// without the payment and the short vibration, waiting `secondsLeft`
  /// (0 or more) instead of the building time; `paid` is what was paid.
  Routine ResumeUpgrade(double secondsLeft, int paid);

  /// Seconds of game time the upgrade under way waits in all (the building
  /// time, or the time left it was resumed with); 0 when none runs.
  double UpgradeWait() const { return upgradeWait_; }
  /// Money paid for the upgrade under way; 0 when none runs.
  int UpgradePaid() const { return upgradePaid_; }
  /// True while the upgrade under way is one resumed from an earlier run.
  bool UpgradeResumed() const { return upgradeResumed_; }

  /// One figure of the building as it is now and as its next level makes it.
  struct Figure {
    std::string name;  // as in the tuning record: "BuildingTime", "AdditionalStrength"
    int now = 0;
    int next = 0;
  };
  /// The building's figures now and after one more level step, computed
  /// with the same steps an upgrade takes (nothing changes): the base gives
  /// "UpgradingCost" and "BuildingTime", each kind of building adds its own.
  virtual std::vector<Figure> Figures() const;

 protected:
  friend class BasicHouse;

  /// One completed level step: level + 1 (saturating), then cost and time scaled once.
  virtual void Upgrade();
  /// Scales cost and time through Level - 1 level steps from the values held
  /// now (the level-1 values right after construction); run once per model.
  virtual void InitLevelDependantData();

  /// The live level, read and written in the saved record.
  int level() const { return Level(); }
  void level(int value);

  /// Writes Level, UpgradingCost, UpgradingCostIncreaseValue, BuildingTime,
  /// BuildingTimeIncreaseValue into `data`; Id is not written.
  void Save(BasicHouseData& data) const;

  std::string id;
  std::shared_ptr<HouseData> _data;
  int upgradingCost = 0;
  float upgradingCostIncreaseValue = 1;
  int buildingTime = 0;
  float buildingTimeIncreaseValue = 1;
  bool buildingInProcess = false;

 private:
  Routine RunUpgrade(bool pay, double wait, int paid);

  double upgradeWait_ = 0;
  int upgradePaid_ = 0;
  bool upgradeResumed_ = false;
};

}  // namespace hg
