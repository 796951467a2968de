#pragma once
// The window's libraries and their versions, for --version.
#include <vector>

#include "platform/about/LibraryVersions.h"

namespace hg {

/// SDL (as built against and as loaded), Dear ImGui and the OpenGL loader.
std::vector<LibraryVersion> WindowLibraryVersions();

}  // namespace hg
