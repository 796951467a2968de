#pragma once
// A villager of one of the two shifts: citizens work by day and sleep at
// night, warriors the other way round. One coming home wakes one sleeper of
// the other shift, and the house that sets a shift's look tells its members
// each new level; this is all the shifts and the houses know of each other.
namespace hg {

class ShiftMember {
 public:
  /// Wakes this sleeping member for its shift.
  virtual void WakeForShift() = 0;
  /// The house that sets this member's look has completed an upgrade to `level`.
  virtual void FollowHouseLevel(int level) = 0;

 protected:
  ~ShiftMember() = default;
};

}  // namespace hg
