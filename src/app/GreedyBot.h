#pragma once
// A player who spends everything as soon as it can: it raises every site it
// has the wood for, upgrades whatever it has the money for (cheapest first),
// collects the sawmill when its store is full or would pay for a site, and
// sells wood at the bank once no site needs it and it piles up. It sees only
// what a player sees (what can be tapped now, what the panels offer) and
// acts by tapping objects and clicking buttons, so the first-run tutorial
// leads it like anyone else.
//
// It keeps a person's pace: at most four taps a second (every press of a
// house, a site or a button is one), and a trade button held at most five
// seconds at a time, trading at the held button's own pace (one trade as the
// finger comes down, then 2 rising to 20 a second). The greedy player looks
// at the village once a second; the casual one looks in every five minutes
// of play and then plays as the greedy one does for twenty seconds.
#include <limits>
#include <string>
#include <vector>

#include "app/VillageBot.h"

namespace hg {

class BasicHouse;
class HouseSpawnPoint;
class UiButton;
template <class T>
class Ref;

/// When a bot plays.
struct BotPace {
  /// Game seconds between two looks at the village while it plays.
  double lookInterval = 1.0;
  /// It plays for `playFor` seconds of every `playEvery` (0: all the time).
  double playEvery = 0, playFor = 0;

  /// A greedy player, always at the screen.
  static BotPace Greedy() { return {}; }
  /// A player who looks in every five minutes for twenty seconds.
  static BotPace Casual() { return {1.0, 300.0, 20.0}; }
};

class GreedyBot final : public VillageBot {
 public:
  /// Shortest game time between two taps, seconds (four a second).
  static constexpr double kTapInterval = 0.25;
  /// Longest time a button is held down, seconds.
  static constexpr double kLongestHold = 5.0;
  /// Wood is sold once it reaches this many bank trades' worth.
  static constexpr int kSellAtTrades = 3;

  explicit GreedyBot(BotPace pace = BotPace::Greedy(), BotOptions options = {});

  void Play(ScriptDriver& driver) override;
  /// One look at the village and at most one move (a tap and the clicks in
  /// the panel it opens), at a person's pace: frames run between its taps.
  /// False once the run has ended.
  bool Act(ScriptDriver& driver);
  /// Every move made so far, in order ("build Sawmill", "upgrade MainHouse",
  /// "collect Sawmill", "sell wood x3"); a tap that opened nothing is noted
  /// as "missed NAME".
  const std::vector<std::string>& Moves() const { return moves_; }
  long long Taps() const override { return taps_; }

 private:
  enum class Step { Done, Refused, Ended };

  /// Runs frames until the next tap may come; false once the run has ended.
  bool AwaitTurn(ScriptDriver& driver);
  /// Taps `site`; false once the run has ended.
  bool Build(ScriptDriver& driver, HouseSpawnPoint& site);
  /// Clicks the button called `name` on `house`'s panel when a player could.
  Step Click(ScriptDriver& driver, const Ref<BasicHouse>& house, const char* name);
  /// Holds the bank's sell button down (one tap) for at most kLongestHold
  /// and not past the end of play; the bank trades at the held button's own
  /// pace. The trades made.
  int HoldSell(ScriptDriver& driver, const Ref<BasicHouse>& house, bool& ended);
  /// True when the player leaves the house of this Id alone.
  bool Skipped(const std::string& id) const;
  /// The place of the house of this Id in BotOptions::first, or -1.
  int FirstPlace(const std::string& id) const;

  BotPace pace_;
  BotOptions options_;
  std::vector<std::string> moves_;
  long long taps_ = 0;
  double nextTapAt_ = -std::numeric_limits<double>::infinity();
  double playUntil_ = std::numeric_limits<double>::infinity();
};

}  // namespace hg
