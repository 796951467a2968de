#pragma once
// Where the anonymous play statistics wait to be sent, as the menu reaches
// it: the session that owns the outbox empties it on the player's word.
namespace hg {

class StatisticsKeeper {
 public:
  virtual ~StatisticsKeeper() = default;
  /// "Delete my statistics": every statistic waiting to be sent goes and a
  /// new anonymous install id is drawn. False (with a warning) when the
  /// outbox could not be emptied.
  virtual bool ForgetStatistics() = 0;
};

}  // namespace hg
