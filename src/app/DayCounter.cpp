#include "app/DayCounter.h"

#include "platform/core/Scene.h"

namespace hg {

int DayCounter::Day() const {
  if (!game_) game_.Set(scene_.FindFirst<Game>());
  return game_ ? game_->CurrentDay : 0;
}

}  // namespace hg
