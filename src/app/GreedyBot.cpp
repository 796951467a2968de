#include "app/GreedyBot.h"

#include <algorithm>
#include <functional>
#include <limits>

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
// More trades than any wallet holds; only a button that never turns
// non-interactable (a bank whose trade is free) reaches it.
constexpr int kMaxTradesPerVisit = 10000;

bool Touchable(const SceneObject& object) {
  const auto* switch_ = object.GetComponent<InteractiveComponent>();
  return object.ActiveInHierarchy() && switch_ && switch_->Interactive();
}

/// Built, standing, not upgrading and reacting to taps: its panel opens on a tap.
bool Openable(const BasicHouse* house) {
  if (!house || !house->Model() || !house->Model()->Data()) return false;
  return house->Model()->Data()->WasBuilt && !house->Model()->BuildingInProcess() && Touchable(house->Object());
}

SceneObject* PanelButton(BasicHouse& house, const char* name) { return house.Object().FindDescendant(name); }

enum class Outcome { Done, Skipped, Ended };

}  // namespace

void GreedyBot::Play(ScriptDriver& driver) {
  double nextLook = driver.ScriptTime();
  while (true) {
    if (!Act(driver)) return;
    nextLook += kLookInterval;
    while (driver.ScriptTime() + kEpsilon < nextLook) {
      if (!driver.ScriptFrame()) return;
    }
  }
}

bool GreedyBot::Build(ScriptDriver& driver, HouseSpawnPoint& site) {
  const std::string name = site.Id();
  Ref<HouseSpawnPoint> watched(site);  // a site whose building takes no time is gone after the tap
  switch (TapObject(driver, site.Object())) {
    case TapOutcome::RunEnded: return false;
    case TapOutcome::Tapped: break;
    default: moves_.push_back("missed " + name); return true;
  }
  const bool started = !watched || watched->BuildingInProcess();
  moves_.push_back((started ? "build " : "missed ") + name);
  return true;
}

bool GreedyBot::Act(ScriptDriver& driver) {
  Scene& scene = driver.ScriptScene();
  const Player* player = scene.FindFirst<Player>();
  if (!player) return true;
  const std::vector<BasicHouse*> houses = HouseKinds::Houses(scene);
  SawmillHouse* sawmill = nullptr;
  BankHouse* bank = nullptr;
  for (BasicHouse* house : houses) {
    if (!sawmill) sawmill = dynamic_cast<SawmillHouse*>(house);
    if (!bank) bank = dynamic_cast<BankHouse*>(house);
  }

  // Opens a house's panel with a tap; `inside` presses its buttons; a panel
  // still open afterwards is closed, as a player would. Frames run between
  // the look and a move (and within it), so moves hold checked handles.
  auto visit = [&](const Ref<BasicHouse>& target, const std::string& move,
                   const std::function<void(const Ref<BasicHouse>&)>& inside) -> Outcome {
    if (!target) return Outcome::Skipped;
    const std::string name = target->Id();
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
    if (target && target->UpgradePanelShown()) {
      if (UiButton* close = PressableButton(PanelButton(*target, "CloseButton"))) {
        if (!driver.ClickButton(*close)) return Outcome::Ended;
      }
    }
    return Outcome::Done;
  };
  bool ended = false;
  auto click = [&](const Ref<BasicHouse>& house, const char* name) {
    UiButton* button = ended || !house ? nullptr : PressableButton(PanelButton(*house, name));
    if (button && !driver.ClickButton(*button)) ended = true;
    return button != nullptr && !ended;
  };

  // A panel left open (touch is off everywhere while it is) is closed first.
  for (BasicHouse* house : houses) {
    if (house && house->UpgradePanelShown()) {
      click(Ref<BasicHouse>(house), "CloseButton");
      return !ended;
    }
  }

  const int wood = player->Wood;
  const int money = player->Money;
  std::vector<std::function<Outcome()>> moves;

  // Sites first, cheapest first: buildings are what every later move needs.
  std::vector<HouseSpawnPoint*> sites;
  int siteCost = kNoCost;  // the cheapest site still waiting for its wood
  for (HouseSpawnPoint* site : scene.FindAll<HouseSpawnPoint>()) {
    if (site->BuildingInProcess() || !site->Data() || site->Data()->WasBuilt || !site->HouseSpawnPointData) continue;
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

  // Upgrades, cheapest first; the sawmill's store is taken on the way.
  std::vector<BasicHouse*> upgrades;
  for (BasicHouse* house : houses) {
    if (Openable(house) && money >= house->Model()->UpgradingCost()) upgrades.push_back(house);
  }
  std::stable_sort(upgrades.begin(), upgrades.end(), [](const BasicHouse* a, const BasicHouse* b) {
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
        return visit(house, "collect " + (house ? house->Id() : std::string()), [&](const Ref<BasicHouse>& h) { click(h, "CollectButton"); });
      });
    }
  }

  // Wood that no site waits for is sold once it piles up.
  if (siteCost == kNoCost && Openable(bank) && bank->BankModel()) {
    const int lot = bank->BankModel()->WoodCount();
    if (lot > 0 && wood >= kSellAtTrades * lot) {
      moves.push_back([&, house = Ref<BasicHouse>(bank)] {
        return visit(house, "sell wood", [&](const Ref<BasicHouse>& h) {
          int trades = 0;
          while (trades < kMaxTradesPerVisit && click(h, "WoodToMoneyButton")) ++trades;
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
