#pragma once
// The file an F12 screenshot goes to: named after the moment it was taken,
// with a number added when a picture of the same second is there already,
// so no picture ever replaces another.
#include <filesystem>
#include <string>

#include "platform/scene/Result.h"

namespace hg {

class ScreenshotName {
 public:
  /// Makes `dir` if needed and claims a new, empty file in it:
  /// "hearthguard-STAMP.png", else "hearthguard-STAMP-2.png", "-3", ...
  /// The claim is atomic (a file made only if none is there), so two takes
  /// never get one name. Fails with why no file could be made.
  static Result<std::filesystem::path> Claim(const std::filesystem::path& dir, const std::string& stamp);
};

}  // namespace hg
