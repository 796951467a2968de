#pragma once
// The state dump: one JSON object describing the running game, written at
// the end of a headless run and read by the script's `expect`.
#include "platform/scene/JsonValue.h"

namespace hg {

class Scene;

/// {"time", "day", "phase", "wood", "money", "firstStart", ...}; members are
/// in a fixed order so equal runs give byte-identical text.
OrderedJsonValue BuildStateDump(const Scene& scene);

}  // namespace hg
