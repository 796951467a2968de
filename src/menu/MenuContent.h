#pragma once
#include "platform/scene/ComponentRegistry.h"

namespace hg {

/// Registers the menu's component and its texts' record.
void RegisterMenuContent(ComponentRegistry& registry);

}  // namespace hg
