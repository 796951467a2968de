#pragma once
// Which touching volume pairs are new at this physics step, and telling both
// objects of each new pair that has a trigger. A pair that keeps touching is
// reported once; touching again after a step apart, or after one of its
// volumes left the world, is a new entry.
#include <cstdint>
#include <utility>
#include <vector>

namespace hg {

class Collider;

/// Two volumes touching at this step, by their creation serials.
struct VolumeTouch {
  std::uint64_t first;   // the earlier created volume's serial
  std::uint64_t second;  // the later one's
  Collider* a;           // the earlier volume
  Collider* b;
  bool anyTrigger;  // either volume is a trigger: an entry is reported
  bool operator<(const VolumeTouch& o) const { return first != o.first ? first < o.first : second < o.second; }
  bool SamePair(const VolumeTouch& o) const { return first == o.first && second == o.second; }
};

class TriggerEntries {
 public:
  /// Takes every pair touching now (any order, repeats allowed) and calls
  /// OnTriggerEnter on every component of both objects for each pair that
  /// did not touch at the previous step and has a trigger: ordered by the
  /// earlier volume's serial, then the later's; the earlier volume's object
  /// hears first. A pair is delivered only if both volumes are still in the
  /// world when its turn comes (handlers may change the world). `now` is
  /// sorted in place; the caller may reuse it afterwards.
  void Step(std::vector<VolumeTouch>& now);
  /// The volume left the world: whatever it touched is forgotten.
  void Forget(std::uint64_t serial);

 private:
  // Pairs touching after the latest step, sorted by serials.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> touching_;
  // The next step's pairs while they are gathered: a step swaps the two, so
  // neither is allocated again once grown.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> next_;
};

}  // namespace hg
