#pragma once
// Records one row of figures per game day from the village's event feed, for
// the balance report: the wallet and every building's level at dawn, the
// villagers, and what the night brought (enemies, kills by cause, warriors
// lost, money from kills and trades), the enemy's level, the upgrades
// finished, the bot's taps, the wood by where it came from and the cost of
// the cheapest upgrade open at dawn, and the minutes the day and night took.
//
// A row is written at each dawn and closes the day that ends there (day N:
// its day and its night). Citizens are counted at dusk (when all of them
// should be awake), warriors and the enemies still standing at dawn (before
// the night's enemies vanish). A building not yet built shows level 0.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/DayTable.h"
#include "buildings/HouseKinds.h"
#include "core/GameEvent.h"

namespace hg {

class GameEventFeed;
class Scene;

class BalanceRecorder {
 public:
  /// The table's columns for the houses of `kinds`, in order: day, wood,
  /// money, one level column per house kind, then the villagers and the night.
  static std::vector<std::string> Columns(const std::vector<HouseKind>& kinds);
  /// The house level columns of a table this recorder wrote (those between
  /// "money" and "citizens_awake").
  static std::vector<std::string> BuildingColumns(const DayTable& table);

  /// Listens to `feed` and reads `scene` when a day ends; both must outlive
  /// it. The house columns are the scene's house kinds when it is made.
  BalanceRecorder(const Scene& scene, GameEventFeed& feed);
  ~BalanceRecorder();
  BalanceRecorder(const BalanceRecorder&) = delete;
  BalanceRecorder& operator=(const BalanceRecorder&) = delete;

  /// Counts the player's taps so far (read at every dawn); none: 0 a day.
  void CountTaps(std::function<long long()> taps) { taps_ = std::move(taps); }

  /// One row per dawn seen so far.
  const DayTable& Table() const { return table_; }

 private:
  void OnEvent(const GameEvent& e);
  void CloseDay();

  const Scene& scene_;
  GameEventFeed& feed_;
  std::uint64_t subscription_ = 0;
  DayTable table_;
  std::vector<HouseKind> kinds_;
  int citizensAwake_ = 0, citizensTotal_ = 0;
  int spawned_ = 0, byWarriors_ = 0, byCannonballs_ = 0, standing_ = 0;
  int warriorsLost_ = 0, moneyFromKills_ = 0, moneyFromTrades_ = 0;
  int enemyLevel_ = 0, upgrades_ = 0, woodFromCitizens_ = 0, woodFromSawmill_ = 0;
  std::function<long long()> taps_;
  long long tapsBefore_ = 0;
  double dayBegan_ = 0;  // scene time of the last dawn (or of the start)
};

}  // namespace hg
