#pragma once
// The pace of a held trade button: one trade as the finger comes down, the
// first repeat half a second later, and each wait after that a fifth
// shorter than the one before, down to a twentieth of a second: from 2 to
// 20 trades a second over the first two and a half seconds of holding.
namespace hg {

class TradeRepeat {
 public:
  static constexpr double kFirstWait = 0.5, kShortestWait = 0.05, kWaitFactor = 0.8;

  /// Starts a hold at game time `now` (seconds); the trade of the press is due at once.
  void Start(double now);
  void Stop() { held_ = false; }
  bool Held() const { return held_; }
  /// Trades due by game time `now` that were not yet handed out (0 when not
  /// held); each one handed out is counted as made.
  int TakeDue(double now);

 private:
  bool held_ = false;
  double nextAt_ = 0;
  double wait_ = kFirstWait;
};

}  // namespace hg
