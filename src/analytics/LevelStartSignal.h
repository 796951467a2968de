#pragma once
// Announces that a level has started; carries the level number.
#include "platform/scene/Signal.h"

namespace hg {

/// Dispatch(levelNumber).
struct LevelStartSignal : Signal<LevelStartSignal, int> {};

}  // namespace hg
