#pragma once
// A long headless run that watches the village for what only shows after
// many days: memory that keeps growing, lists and object counts that only
// grow, units that stop working by day, and positions that are no longer
// finite numbers. It prints a line every few days and a verdict.
#include <iosfwd>
#include <string>

#include "app/GameSession.h"

namespace hg {

struct SoakOptions {
  /// Dawns to play.
  int days = 100;
  /// Fixed frame time in seconds.
  float frameDt = 1.f / 60.f;
  /// A line every this many days.
  int reportEvery = 10;
  /// A citizen active by day that has not moved for this many seconds of
  /// game time counts as stuck.
  float stuckSeconds = 30;
};

/// Plays `options.days` dawns of `session` (the quit callbacks at the end),
/// writing the figures to `out`. Returns 0 when nothing was found, 1 when a
/// problem was (each is named in the verdict), 2 when the scene cannot count
/// days (no Game, or no dawn within an hour of game time).
int RunSoak(GameSession& session, const SoakOptions& options, std::ostream& out);

/// The resident memory of this process in KiB, 0 when unknown.
long ResidentKiB();

}  // namespace hg
