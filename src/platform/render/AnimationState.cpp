#include "platform/render/AnimationState.h"

namespace hg {

void AnimationState::Observe(const std::string& trigger, int count, double now) {
  if (seen_ && trigger == trigger_ && count == count_) return;
  // The first trigger shows at once: a unit appearing mid-run does not
  // blend in from an idle it never had.
  blending_ = seen_;
  if (seen_) from_ = PoseAt(now);
  trigger_ = trigger;
  count_ = count;
  start_ = now;
  seen_ = true;
}

BodyPose AnimationState::PoseAt(double now) const {
  float t = static_cast<float>(now - start_);
  if (t < 0) t = 0;
  BodyPose target = BodyPose::Of(trigger_, t);
  if (!blending_ || t >= kBlendSeconds) return target;
  return BodyPose::Blend(from_, target, t / kBlendSeconds);
}

}  // namespace hg
