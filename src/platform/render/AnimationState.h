#pragma once
// Follows one animated model's driver over time: notices when the trigger
// changes (or the same trigger is set again) and blends from the old pose
// to the new one over a short time.
#include <string>

#include "platform/render/BodyPose.h"

namespace hg {

class AnimationState {
 public:
  /// How long a change of animation takes to blend in, seconds.
  static constexpr float kBlendSeconds = 0.25f;

  /// Reports the driver's trigger and trigger count at game time `now`
  /// (seconds); a new trigger or count starts the new animation, blending.
  void Observe(const std::string& trigger, int count, double now);
  /// The pose at `now`, no earlier than the last Observe.
  BodyPose PoseAt(double now) const;
  const std::string& Trigger() const { return trigger_; }

 private:
  std::string trigger_;
  int count_ = 0;
  double start_ = 0;
  bool seen_ = false;
  bool blending_ = false;
  // The pose being left, frozen when the change happened.
  BodyPose from_;
};

}  // namespace hg
