#pragma once
// The animation state machine of a unit model, as the game sees it: named
// triggers ("Run", "Cut", "Put", "Idle", "Attack"). It only records the
// trigger last fired; a renderer or a test reads it back.
#include <string>

#include "platform/scene/Animated.h"
#include "platform/scene/Component.h"

namespace hg {

class AnimDriver : public Component, public Animated {
 public:
  /// Fires the named trigger; it becomes CurrentTrigger() (empty names too).
  void SetTrigger(std::string trigger);
  /// The trigger fired last; empty before the first one.
  const std::string& CurrentTrigger() const override { return current_; }
  /// Triggers fired so far (a repeated trigger counts each time).
  int TriggerCount() const override { return count_; }

  void VisitFields(FieldVisitor& v) override;

 private:
  std::string current_;
  int count_ = 0;
};

}  // namespace hg
