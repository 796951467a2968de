#pragma once
// What the scene's walks ask of each component every frame (has it been
// created, has it started, is it alive, is its object active), held in one
// dense table. A crowd's components, and their objects, lie all over the
// heap: walking a few thousand of them to find the few that changed cost
// more than the steps themselves once they no longer fit in the cache.
#include <cstdint>
#include <vector>

namespace hg {

class ComponentStates {
 public:
  using Slot = std::uint32_t;
  enum Flag : std::uint8_t { kAlive = 1, kAwoken = 2, kStarted = 4, kActive = 8 };

  /// A slot for a new component, alive, with `active` as its object's state;
  /// reuses a freed slot first.
  Slot Take(bool active);
  /// Gives the slot back; it must no longer be listed anywhere.
  void Free(Slot slot);

  void Set(Slot slot, Flag flag, bool on) {
    flags_[slot] = static_cast<std::uint8_t>(on ? flags_[slot] | flag : flags_[slot] & ~flag);
  }
  bool Alive(Slot slot) const { return flags_[slot] & kAlive; }
  bool Started(Slot slot) const { return flags_[slot] & kStarted; }
  /// Started, alive and on an active object: its steps run.
  bool Runs(Slot slot) const { return (flags_[slot] & kRuns) == kRuns; }
  /// Created, alive and on an active object, but not started yet.
  bool StartsNow(Slot slot) const { return (flags_[slot] & (kRuns | kAwoken)) == (kAlive | kAwoken | kActive); }

 private:
  static constexpr std::uint8_t kRuns = kAlive | kStarted | kActive;
  std::vector<std::uint8_t> flags_;
  std::vector<Slot> free_;
};

}  // namespace hg
