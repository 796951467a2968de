#pragma once
// The day counter as a host reads it every frame to stop after a number of
// dawns: the scene's cycle is looked up once and held, and looked up again
// only when it is gone. A reset of progress gives the session a new scene
// whose days start again at 1; the dawns seen before it still count.
#include "core/Game.h"
#include "platform/scene/Ref.h"

namespace hg {

class GameSession;

class DayCounter {
 public:
  explicit DayCounter(GameSession& session) : session_(session) {}
  /// The current scene's day (0 while the scene has no cycle).
  int Day() const;
  /// Whether the scene has a cycle to count days with.
  bool HasCycle() const;
  /// Remembers today as the day dawns are counted from.
  void MarkStart();
  /// Dawns since MarkStart, in this scene and the ones before it.
  long long DawnsSinceStart() const;

 private:
  GameSession& session_;
  mutable Ref<Game> game_;  // a cache: reading the day does not change the counter
  // Counted with the clock's own dawns: the day number stops growing at its
  // limit (a save at day 2147483647), the dawns never do.
  mutable long long startDawns_ = 0;
  mutable long long lastDawns_ = 0;
  mutable long long earlierDawns_ = 0;  // counted in scenes gone since
  mutable bool started_ = false;
};

}  // namespace hg
