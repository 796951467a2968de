#pragma once
// Which volumes' bounds a physics world must take again at its next
// collision pass (see VolumeWorld).
#include <vector>

namespace hg {

struct WorldVolume;

/// The volumes whose bounds are due at the world's next collision pass, so
/// that the pass looks at them alone and not at every object it holds.
class StaleBounds {
 public:
  /// `v`, in the world, was placed anew, got a new shape or entered it.
  void Mark(WorldVolume& v);
  /// Its bounds were taken another way (the mark is cleared, the entry stays).
  static void Clear(WorldVolume& v);
  /// `v` leaves the world (or is freed): it is no longer listed.
  void Forget(WorldVolume& v);
  /// The listed volumes, in the order they were marked; some may be cleared.
  std::vector<WorldVolume*>& Listed() { return listed_; }

 private:
  std::vector<WorldVolume*> listed_;
};

}  // namespace hg
