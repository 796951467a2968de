#pragma once
// The interaction layer's component types, by the names content uses.
#include "platform/scene/ComponentRegistry.h"

namespace hg {

/// Adds InteractiveComponent, VibrationManager, TutorialManager and CameraController to `registry`.
void RegisterInteractionContent(ComponentRegistry& registry);

}  // namespace hg
