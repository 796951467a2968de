#pragma once
// Numbers as the physics warnings print them.
#include <string>

#include "platform/scene/Math.h"

namespace hg {

/// "(x, y, z)" with each number in %g form.
std::string Describe(Vec3 v);
/// The number in %g form.
std::string Describe(float f);

}  // namespace hg
