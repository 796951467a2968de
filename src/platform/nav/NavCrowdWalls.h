#pragma once
// The walls each agent of a crowd steers around, kept per crowd slot. The
// crowd looks them up again whenever an agent has gone a quarter of its
// query reach, avoiding or not, though they serve only while it avoids: for
// an agent that does not avoid, a lookup over no reach stands in for them,
// and the full lookup it stands for is made again once the agent avoids (or
// before the surface changes), so the walks are the same as with the
// crowd's own walls.
#include <vector>

class dtCrowd;

namespace hg {

class NavCrowdWalls {
 public:
  /// Forgets every slot's walls and makes room for `slots` slots.
  void Reset(int slots);
  /// Forgets every slot's walls and the room for them.
  void Clear();
  /// The agent in `slot` (none when negative) has walls the crowd looks up afresh (new, reset).
  void Forget(int slot);
  /// Full walls for every agent of `crowd`, on the surface as it still is;
  /// call before the surface changes.
  void LookUpAllInFull(dtCrowd& crowd);
  /// Before an update of `crowd`: stand-in walls for the walking agents in
  /// slots below `slotsUsed` that do not avoid (full ones for all when `full`).
  void StandIn(dtCrowd& crowd, int slotsUsed, bool full);
  /// After that update: notes the walls the crowd looked up itself.
  void NoteCrowds(dtCrowd& crowd, int slotsUsed);

 private:
  struct Walls {
    bool standIn = false;  // the crowd holds the reach-less lookup
    bool known = false;    // ref and range are those of the latest lookup, on today's surface
    unsigned int ref = 0;
    float range = 0;
    // Seen before the crowd's update, to tell afterwards whether it looked them up itself.
    bool watched = false;
    float center[3] = {};
    float pos[3] = {};
    unsigned int posRef = 0;
  };
  Walls& Of(int slot);
  /// Replaces the agent's stand-in walls by the full lookup they stand for.
  void LookUpInFull(dtCrowd& crowd, int slot);

  std::vector<Walls> walls_;  // per crowd slot
};

}  // namespace hg
