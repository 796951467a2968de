#include "app/GreedyBot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "app/PlayerGestures.h"
#include "buildings/BankHouse.h"
#include "buildings/BankHouseModel.h"
#include "buildings/BasicHouse.h"
#include "buildings/BasicHouseModel.h"
#include "buildings/HouseKinds.h"
#include "buildings/HouseSpawnPoint.h"
#include "buildings/HouseSpawnPointData.h"
#include "buildings/SawmillHouse.h"
#include "buildings/SawmillHouseModel.h"
#include "core/GameEvent.h"
#include "core/GameEventFeed.h"
#include "core/Player.h"
#include "interaction/InteractiveComponent.h"
#include "persistence/HouseData.h"
#include "platform/scene/Log.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/UiButton.h"

namespace hg {
namespace {

constexpr double kEpsilon = 1e-9;
constexpr int kNoCost = std::numeric_limits<int>::max();

bool Touchable(const SceneObject& object) {
  const auto* switch_ = object.GetComponent<InteractiveComponent>();
  return object.ActiveInHierarchy() && switch_ && switch_->Interactive();
}

/// Built, standing, not upgrading and reacting to taps: its panel opens on a tap.
bool Openable(const BasicHouse* house) {
  if (!house || !house->Model() || !house->Model()->Data()) return false;
  return house->Model()->Data()->WasBuilt && !house->Model()->BuildingInProcess() && Touchable(house->Object());
}

UiButton* PanelButton(const Ref<BasicHouse>& house, const char* name) {
  return house ? PressableButton(house->Object().FindDescendant(name)) : nullptr;
}

enum class Outcome { Done, Skipped, Ended };

}  // namespace

GreedyBot::GreedyBot(BotPace pace, BotOptions options) : pace_(pace), options_(std::move(options)) {}

void GreedyBot::Play(ScriptDriver& driver) {
  const double start = driver.ScriptTime();
  double nextLook = start;
  while (true) {
    while (driver.ScriptTime() + kEpsilon < nextLook) {
      if (!driver.ScriptFrame()) return;
    }
    if (pace_.playEvery > 0) {
      // Play comes in spells: a look past the end of one waits for the next.
      const double spell = std::floor((driver.ScriptTime() - start + kEpsilon) / pace_.playEvery);
      const double spellStart = start + spell * pace_.playEvery;
      playUntil_ = spellStart + pace_.playFor;
      if (driver.ScriptTime() + kEpsilon >= playUntil_) {
        nextLook = spellStart + pace_.playEvery;
        continue;
      }
    }
    if (!Act(driver)) return;
    nextLook = std::max(nextLook + pace_.lookInterval, driver.ScriptTime());
  }
}

bool GreedyBot::AwaitTurn(ScriptDriver& driver) {
  while (driver.ScriptTime() + kEpsilon < nextTapAt_) {
    if (!driver.ScriptFrame()) return false;
  }
  nextTapAt_ = driver.ScriptTime() + kTapInterval;
  ++taps_;
  return true;
}

namespace {

int PlaceIn(const std::vector<std::string>& names, const std::string& id) {
  const HouseKind kind = HouseKinds::Named(id);
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == kind.id || names[i] == kind.column || names[i] == kind.label) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

bool GreedyBot::Skipped(const std::string& id) const { return PlaceIn(options_.skip, id) >= 0; }

int GreedyBot::FirstPlace(const std::string& id) const { return PlaceIn(options_.first, id); }

bool GreedyBot::Build(ScriptDriver& driver, HouseSpawnPoint& site) {
  const std::string name = site.Id();
  Ref<HouseSpawnPoint> watched(site);  // a site whose building takes no time is gone after the tap
  if (!AwaitTurn(driver)) return false;
  if (!watched) return true;
  switch (TapObject(driver, watched->Object())) {
    case TapOutcome::RunEnded: return false;
    case TapOutcome::Tapped: break;
    default: moves_.push_back("missed " + name); return true;
  }
  const bool started = !watched || watched->BuildingInProcess();
  moves_.push_back((started ? "build " : "missed ") + name);
  return true;
}

GreedyBot::Step GreedyBot::Click(ScriptDriver& driver, const Ref<BasicHouse>& house, const char* name) {
  if (!PanelButton(house, name)) return Step::Refused;
  if (!AwaitTurn(driver)) return Step::Ended;
  // Frames ran while the finger moved there: look again before pressing.
  UiButton* button = PanelButton(house, name);
  if (!button) return Step::Refused;
  return driver.ClickButton(*button) ? Step::Done : Step::Ended;
}

int GreedyBot::HoldSell(ScriptDriver& driver, const Ref<BasicHouse>& house, bool& ended) {
  auto* bank = dynamic_cast<BankHouse*>(house.Get());
  if (!bank || !PanelButton(house, "WoodToMoneyButton")) return 0;
  if (!AwaitTurn(driver)) {
    ended = true;
    return 0;
  }
  // The trades are counted as the bank makes them: wood comes in from the
  // citizens meanwhile, so the wallet cannot tell.
  int trades = 0;
  GameEventFeed* feed = driver.ScriptScene().GetService<GameEventFeed>();
  const std::uint64_t listening = feed ? feed->Subscribe([&](const GameEvent& e) {
    if (e.kind == GameEventKind::Trade && e.wood < 0) ++trades;
  }) : 0;
  const double pressed = driver.ScriptTime();
  const double letGo = std::min(pressed + kLongestHold, std::max(playUntil_, pressed));
  if (house && bank->HoldTrade(BankTrade::SellWood)) {
    // The bank lets go by itself once the wallet cannot pay the next trade.
    while (house && bank->HeldTrade() && driver.ScriptTime() + kEpsilon < letGo) {
      if (!driver.ScriptFrame()) {
        ended = true;
        break;
      }
    }
    if (house) bank->ReleaseTrade();
  }
  if (feed) feed->Unsubscribe(listening);
  return trades;
}

bool GreedyBot::Act(ScriptDriver& driver) {
  Scene& scene = driver.ScriptScene();
  const Player* player = scene.FindFirst<Player>();
  if (!player) return true;
  std::vector<BasicHouse*> houses;
  SawmillHouse* sawmill = nullptr;
  BankHouse* bank = nullptr;
  for (BasicHouse* house : HouseKinds::Houses(scene)) {
    if (house->UpgradePanelShown()) {
      // A panel left open (touch is off everywhere while it is) is closed first.
      return Click(driver, Ref<BasicHouse>(house), "CloseButton") != Step::Ended;
    }
    if (Skipped(house->Id())) continue;
    houses.push_back(house);
    if (!sawmill) sawmill = dynamic_cast<SawmillHouse*>(house);
    if (!bank) bank = dynamic_cast<BankHouse*>(house);
  }

  // Opens a house's panel with a tap; `inside` presses its buttons; a panel
  // still open afterwards is closed, as a player would. Frames run between
  // the look and a move (and within it), so moves hold checked handles.
  bool ended = false;
  auto visit = [&](const Ref<BasicHouse>& target, const std::string& move,
                   const std::function<void(const Ref<BasicHouse>&)>& inside) -> Outcome {
    if (!target) return Outcome::Skipped;
    const std::string name = target->Id();
    if (!AwaitTurn(driver)) return Outcome::Ended;
    if (!target) return Outcome::Skipped;
    switch (TapObject(driver, target->Object())) {
      case TapOutcome::RunEnded: return Outcome::Ended;
      case TapOutcome::Tapped: break;
      default: moves_.push_back("missed " + name); return Outcome::Skipped;
    }
    if (!target || !target->UpgradePanelShown()) {
      moves_.push_back("missed " + name);
      return Outcome::Skipped;
    }
    moves_.push_back(move);
    inside(target);
    if (!ended && target && target->UpgradePanelShown() && Click(driver, target, "CloseButton") == Step::Ended) {
      ended = true;
    }
    return ended ? Outcome::Ended : Outcome::Done;
  };
  auto click = [&](const Ref<BasicHouse>& house, const char* name) {
    if (ended) return;
    if (Click(driver, house, name) == Step::Ended) ended = true;
  };

  const int wood = player->Wood;
  const int money = player->Money;
  std::vector<std::function<Outcome()>> moves;

  // Sites first, cheapest first: buildings are what every later move needs.
  std::vector<HouseSpawnPoint*> sites;
  int siteCost = kNoCost;  // the cheapest site still waiting for its wood
  for (HouseSpawnPoint* site : scene.FindAll<HouseSpawnPoint>()) {
    if (site->BuildingInProcess() || !site->Data() || site->Data()->WasBuilt || !site->HouseSpawnPointData) continue;
    if (Skipped(site->Id())) continue;
    const int cost = site->HouseSpawnPointData->WoodCost;
    siteCost = std::min(siteCost, cost);
    if (wood >= cost && Touchable(site->Object())) sites.push_back(site);
  }
  std::stable_sort(sites.begin(), sites.end(), [](const HouseSpawnPoint* a, const HouseSpawnPoint* b) {
    return a->HouseSpawnPointData->WoodCost < b->HouseSpawnPointData->WoodCost;
  });
  for (HouseSpawnPoint* site : sites) {
    moves.push_back([&, target = Ref<HouseSpawnPoint>(site)] {
      if (!target) return Outcome::Skipped;
      return Build(driver, *target) ? Outcome::Done : Outcome::Ended;
    });
  }

  // Upgrades, cheapest first (the kinds put first before them, and the
  // money waits for the first of those that stands idle); the sawmill's
  // store is taken on the way.
  const BasicHouse* awaited = nullptr;
  for (BasicHouse* house : houses) {
    const int place = FirstPlace(house->Id());
    if (place >= 0 && Openable(house) && (!awaited || place < FirstPlace(awaited->Id()))) awaited = house;
  }
  std::vector<BasicHouse*> upgrades;
  for (BasicHouse* house : houses) {
    if (!Openable(house) || money < house->Model()->UpgradingCost()) continue;
    if (awaited && house != awaited && money < awaited->Model()->UpgradingCost()) continue;
    upgrades.push_back(house);
  }
  std::stable_sort(upgrades.begin(), upgrades.end(), [&](const BasicHouse* a, const BasicHouse* b) {
    if ((a == awaited) != (b == awaited)) return a == awaited;
    return a->Model()->UpgradingCost() < b->Model()->UpgradingCost();
  });
  for (BasicHouse* house : upgrades) {
    moves.push_back([&, house = Ref<BasicHouse>(house)] {
      return visit(house, "upgrade " + (house ? house->Id() : std::string()), [&](const Ref<BasicHouse>& h) {
        if (dynamic_cast<SawmillHouse*>(h.Get())) click(h, "CollectButton");
        click(h, "UpgradeButton");
      });
    });
  }

  // The sawmill's store, once full or once it pays for the next site.
  if (Openable(sawmill) && sawmill->SawmillModel()) {
    const int store = sawmill->SawmillModel()->AvailableWood();
    const bool full = store >= sawmill->SawmillModel()->Capacity();
    const bool paysSite = siteCost != kNoCost && wood < siteCost && wood + store >= siteCost;
    if (store > 0 && (full || paysSite)) {
      moves.push_back([&, house = Ref<BasicHouse>(sawmill)] {
        return visit(house, "collect " + (house ? house->Id() : std::string()),
                     [&](const Ref<BasicHouse>& h) { click(h, "CollectButton"); });
      });
    }
  }

  // Wood that no site waits for is sold once it piles up, one hold at a time.
  if (siteCost == kNoCost && Openable(bank) && bank->BankModel()) {
    const int lot = bank->BankModel()->WoodCount();
    if (lot > 0 && wood >= kSellAtTrades * lot) {
      moves.push_back([&, house = Ref<BasicHouse>(bank)] {
        return visit(house, "sell wood", [&](const Ref<BasicHouse>& h) {
          const int trades = HoldSell(driver, h, ended);
          moves_.back() += " x" + std::to_string(trades);
        });
      });
    }
  }

  for (auto& move : moves) {
    Outcome outcome = move();
    if (outcome == Outcome::Ended || ended) return false;
    if (outcome == Outcome::Done) {
      Log::Info("Bot: " + moves_.back());
      return true;
    }
  }
  return true;
}

}  // namespace hg
