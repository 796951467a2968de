#pragma once
// Announces that the first run's camera tour over the village has ended and
// the player's hand is free: the moment the game may ask its one question.
#include "platform/scene/Signal.h"

namespace hg {

/// Dispatch().
struct TourCompletedSignal : Signal<TourCompletedSignal> {};

}  // namespace hg
