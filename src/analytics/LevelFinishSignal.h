#pragma once
// Announces that a level has finished; carries the level number, the time
// taken and whether it was won.
#include "platform/scene/Signal.h"

namespace hg {

/// Dispatch(levelNumber, time, win).
struct LevelFinishSignal : Signal<LevelFinishSignal, int, int, bool> {};

}  // namespace hg
