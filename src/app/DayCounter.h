#pragma once
// The day counter as a host reads it every frame to stop after a number of
// dawns: the scene's cycle is looked up once and held, and looked up again
// only when it is gone.
#include "core/Game.h"
#include "platform/core/Ref.h"

namespace hg {

class Scene;

class DayCounter {
 public:
  explicit DayCounter(const Scene& scene) : scene_(scene) {}
  /// The cycle's current day (0 while the scene has no cycle).
  int Day() const;
  /// Whether the scene has a cycle to count days with.
  bool HasCycle() const;
  /// Remembers today as the day dawns are counted from.
  void MarkStart() { startDay_ = Day(); }
  /// Dawns since MarkStart.
  int DawnsSinceStart() const { return Day() - startDay_; }

 private:
  const Scene& scene_;
  mutable Ref<Game> game_;  // a cache: reading the day does not change the counter
  int startDay_ = 0;
};

}  // namespace hg
