#pragma once
// The checks a bake's input passes before Recast sees it: each failure is
// told in words the level's author can act on.
#include <optional>
#include <string>

#include "platform/nav/NavBuildInput.h"

namespace hg {

class NavBakeCheck {
 public:
  /// Why `settings` cannot be baked with; nullopt when they can.
  static std::optional<std::string> Settings(const NavBakeSettings& settings);
  /// Why the ground or an obstacle of `input` cannot be baked; nullopt when all can.
  static std::optional<std::string> Geometry(const NavBuildInput& input);
  /// `v` as the bake's messages write a number (printf's %g).
  static std::string Number(float v);
};

}  // namespace hg
