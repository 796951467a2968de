#include "scenery/AnimDriver.h"

namespace hg {

void AnimDriver::SetTrigger(std::string trigger) {
  current_ = std::move(trigger);
  ++count_;
}

void AnimDriver::VisitFields(FieldVisitor& v) {
  // Authored start state (the model's entry animation), seen by the renderer.
  v.Field("trigger", current_);
}

}  // namespace hg
