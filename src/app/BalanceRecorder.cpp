/*
 * Gathers counters from feed events during a day and turns them into one table row when DayStarted
 * arrives. Figures that are states rather than events, such as the wallet, house levels and
 * warriors, are read from a state dump at that moment, while the citizen counts are taken from a
 * dump at NightStarted and held until then. CloseDay appends the row and clears the day's counters
 * for the next one.
 */
#include "app/BalanceRecorder.h"

#include <algorithm>
#include <cmath>

#include "app/StateDump.h"
#include "core/GameEventFeed.h"
#include "platform/scene/Scene.h"

namespace hg {
namespace {

// Gives 0 when the group or the key inside it is absent. Both are tested first because indexing a
// const JSON object with a missing key is not allowed.
int IntAt(const OrderedJsonValue& j, const char* a, const char* b) {
  if (!j.contains(a) || !j[a].contains(b)) return 0;
  return j[a][b].get<int>();
}

}  // namespace

std::vector<std::string> BalanceRecorder::BuildingColumns(const DayTable& table) {
  // A missing "money" column gives -1 + 1 = 0 and a missing "citizens_awake" gives -1, so the test
  // below catches both. With day, wood, money, one house and citizens_awake, first is 3 and end is
  // 4, which yields the one house.
  const int first = table.Column("money") + 1, end = table.Column("citizens_awake");
  if (first <= 0 || end < first) return {};
  return {table.columns.begin() + first, table.columns.begin() + end};
}

std::vector<std::string> BalanceRecorder::Columns(const std::vector<HouseKind>& kinds) {
  std::vector<std::string> c{"day", "wood", "money"};
  for (const HouseKind& kind : kinds) c.push_back(kind.column);
  // CloseDay pushes its values by position, so these names must stay in the same order and number
  // as its pushes.
  for (const char* name : {"citizens_awake", "citizens_total", "warriors_awake", "warriors_total", "enemies_spawned",
                           "killed_by_warriors", "killed_by_cannonballs", "alive_at_dawn", "warriors_lost",
                           "money_from_kills", "money_from_trades", "enemy_level", "upgrades", "taps",
                           "wood_from_citizens", "wood_from_sawmill", "next_upgrade_cost", "play_minutes"}) {
    c.emplace_back(name);
  }
  return c;
}

BalanceRecorder::BalanceRecorder(const Scene& scene, GameEventFeed& feed)
    : scene_(scene), feed_(feed), kinds_(HouseKinds::Of(scene)), dayBegan_(scene.Time().time) {
  table_.columns = Columns(kinds_);
  // The callback holds this object's address, which is why the destructor must unsubscribe it.
  subscription_ = feed_.Subscribe([this](const GameEvent& e) { OnEvent(e); });
}

BalanceRecorder::~BalanceRecorder() { feed_.Unsubscribe(subscription_); }

void BalanceRecorder::OnEvent(const GameEvent& e) {
  switch (e.kind) {
    case GameEventKind::NightStarted: {
      OrderedJsonValue state = BuildStateDump(scene_);
      citizensAwake_ = IntAt(state, "citizens", "active");
      citizensTotal_ = IntAt(state, "citizens", "total");
      break;
    }
    case GameEventKind::DayStarted: CloseDay(); break;
    case GameEventKind::EnemySpawned:
      ++spawned_;
      enemyLevel_ = std::max(enemyLevel_, e.level);
      ++standing_;
      break;
    case GameEventKind::EnemyKilled:
      // Keeps the count from going negative when an enemy dies whose spawn was not counted since
      // the last reset.
      if (standing_ > 0) --standing_;
      if (e.cause == KillCause::Warrior) ++byWarriors_;
      if (e.cause == KillCause::Cannonball) ++byCannonballs_;
      moneyFromKills_ += e.amount;
      break;
    case GameEventKind::WarriorKilled: ++warriorsLost_; break;
    case GameEventKind::Trade: moneyFromTrades_ += e.amount; break;
    case GameEventKind::UpgradeFinished: ++upgrades_; break;
    case GameEventKind::TreeCut: woodFromCitizens_ += e.amount; break;
    case GameEventKind::SawmillCollected: woodFromSawmill_ += e.amount; break;
    default: break;
  }
}

void BalanceRecorder::CloseDay() {
  OrderedJsonValue state = BuildStateDump(scene_);
  // The dump already shows the new day at dawn, so a dump at day 5 closes the row of day 4.
  std::vector<double> row{static_cast<double>(state.value("day", 0) - 1), static_cast<double>(state.value("wood", 0)),
                          static_cast<double>(state.value("money", 0))};
  for (const HouseKind& kind : kinds_) {
    // A house that is absent from the dump or not built still pushes its 0, or every later value
    // would slide into the wrong column.
    int level = 0;
    if (state.contains("houses") && state["houses"].contains(kind.id)) {
      const auto& house = state["houses"][kind.id];
      if (house.value("built", false)) level = house.value("level", 0);
    }
    row.push_back(level);
  }
  for (int v : {citizensAwake_, citizensTotal_, IntAt(state, "warriors", "active"), IntAt(state, "warriors", "total"),
                spawned_, byWarriors_, byCannonballs_, standing_, warriorsLost_, moneyFromKills_, moneyFromTrades_,
                enemyLevel_, upgrades_}) {
    row.push_back(v);
  }
  const long long taps = taps_ ? taps_() : 0;
  // The callback gives a running total, so the day's share is the difference from the last dawn:
  // 120 and then 175 gives 55.
  row.push_back(static_cast<double>(taps - tapsBefore_));
  tapsBefore_ = taps;
  row.push_back(woodFromCitizens_);
  row.push_back(woodFromSawmill_);
  // The cheapest upgrade a built house that is not upgrading offers now.
  int cheapest = 0;
  if (state.contains("houses")) {
    for (const auto& [id, house] : state["houses"].items()) {
      if (!house.value("built", false) || house.value("upgrading", false)) continue;
      const int cost = house.value("cost", 0);
      // Zero stands for nothing found yet, so the first candidate is taken as it is: costs of 300,
      // 120 and 200 leave 120.
      if (cheapest == 0 || cost < cheapest) cheapest = cost;
    }
  }
  row.push_back(cheapest);
  const double now = scene_.Time().time;
  // Seconds become minutes rounded to three decimals: 754 s gives 12.567.
  row.push_back(std::round((now - dayBegan_) / 60.0 * 1000.0) / 1000.0);
  dayBegan_ = now;
  table_.rows.push_back(std::move(row));
  // Cleared only after the row is stored. The citizen counts are left alone, since the next
  // NightStarted overwrites them.
  spawned_ = byWarriors_ = byCannonballs_ = standing_ = warriorsLost_ = moneyFromKills_ = moneyFromTrades_ = 0;
  enemyLevel_ = upgrades_ = woodFromCitizens_ = woodFromSawmill_ = 0;
}

}  // namespace hg
