/*
 * Answers from the status shared with the playing tween; Kill marks it finished but leaves
 * `completed` as it was.
 */
#include "platform/tween/TweenHandle.h"

#include "platform/tween/TweenState.h"

namespace hg {

bool TweenHandle::IsActive() const { return status_ && !status_->finished; }

bool TweenHandle::IsComplete() const { return status_ && status_->completed; }

void TweenHandle::Kill() {
  if (status_) status_->finished = true;
}

}  // namespace hg
