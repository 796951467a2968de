#include "app/DayCounter.h"

#include "app/GameSession.h"
#include "platform/scene/Scene.h"

namespace hg {

int DayCounter::Day() const { return HasCycle() ? game_->CurrentDay : 0; }

bool DayCounter::HasCycle() const {
  if (!game_) {
    Game* game = session_.GetScene().FindFirst<Game>();
    if (game && started_) {
      // A new scene's cycle: what the one before saw is kept, and its own
      // days count from where it starts.
      earlierDawns_ += lastDay_ - startDay_;
      startDay_ = game->CurrentDay;
    }
    game_.Set(game);
  }
  if (game_) lastDay_ = game_->CurrentDay;
  return static_cast<bool>(game_);
}

void DayCounter::MarkStart() {
  started_ = false;
  earlierDawns_ = 0;
  startDay_ = Day();
  lastDay_ = startDay_;
  started_ = true;
}

int DayCounter::DawnsSinceStart() const {
  int day = Day();
  return earlierDawns_ + day - startDay_;
}

}  // namespace hg
