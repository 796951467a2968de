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
      earlierDawns_ += lastDawns_ - startDawns_;
      startDawns_ = game->Dawns();
    }
    game_.Set(game);
  }
  if (game_) lastDawns_ = game_->Dawns();
  return static_cast<bool>(game_);
}

void DayCounter::MarkStart() {
  started_ = false;
  earlierDawns_ = 0;
  startDawns_ = HasCycle() ? game_->Dawns() : 0;
  lastDawns_ = startDawns_;
  started_ = true;
}

long long DayCounter::DawnsSinceStart() const {
  HasCycle();  // brings lastDawns_ up to date while the cycle lives
  return earlierDawns_ + lastDawns_ - startDawns_;
}

}  // namespace hg
