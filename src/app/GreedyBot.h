#pragma once
// A player who spends everything as soon as it can: it raises every site it
// has the wood for, upgrades whatever it has the money for (cheapest first),
// collects the sawmill when its store is full or would pay for a site, and
// sells wood at the bank once no site needs it and it piles up. It looks at
// the village once a second, sees only what a player sees (what can be
// tapped now, what the panels offer) and acts by tapping objects and
// clicking buttons, so the first-run tutorial leads it like anyone else.
#include <string>
#include <vector>

#include "app/VillageBot.h"

namespace hg {

class HouseSpawnPoint;

class GreedyBot final : public VillageBot {
 public:
  /// Game seconds between two looks at the village.
  static constexpr double kLookInterval = 1.0;
  /// Wood is sold once it reaches this many bank trades' worth.
  static constexpr int kSellAtTrades = 3;

  void Play(ScriptDriver& driver) override;
  /// One look at the village and at most one move (a tap and the clicks in
  /// the panel it opens). False once the run has ended.
  bool Act(ScriptDriver& driver);
  /// Every move made so far, in order ("build Sawmill", "upgrade MainHouse",
  /// "collect Sawmill", "sell wood x3"); a tap that opened nothing is noted
  /// as "missed NAME".
  const std::vector<std::string>& Moves() const { return moves_; }

 private:
  /// Taps `site`; false once the run has ended.
  bool Build(ScriptDriver& driver, HouseSpawnPoint& site);

  std::vector<std::string> moves_;
};

}  // namespace hg
