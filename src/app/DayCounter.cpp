#include "app/DayCounter.h"

#include "platform/core/Scene.h"

namespace hg {

int DayCounter::Day() const { return HasCycle() ? game_->CurrentDay : 0; }

bool DayCounter::HasCycle() const {
  if (!game_) game_.Set(scene_.FindFirst<Game>());
  return static_cast<bool>(game_);
}

}  // namespace hg
