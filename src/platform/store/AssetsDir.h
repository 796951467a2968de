#pragma once
// Where the game's design-time content (scenes, templates, tuning, models,
// sounds) is found: given on the command line, named by the environment,
// installed beside the executable's prefix, or, in a build tree, the
// source folder.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/scene/Result.h"

namespace hg {

class AssetsDir {
 public:
  /// A folder counts as the content when it holds a "scenes" folder.
  static bool Holds(const std::filesystem::path& dir);

  struct Places {
    std::filesystem::path explicitDir;  ///< --assets DIR (empty: not given)
    std::string environment;            ///< $HEARTHGUARD_ASSETS (empty: unset)
    std::filesystem::path executable;   ///< the running program's own path (empty: unknown)
    std::filesystem::path sourceTree;   ///< the source tree's assets, for a program run from its build tree
  };

  /// The first of, in order: `explicitDir`, `environment`, `<exe>/../share/hearthguard`, `<exe>/../share/games/hearthguard`,
  /// and `sourceTree` when the executable lies under `buildTree`. An explicit
  /// folder or environment value that holds no content is an error of its own
  /// (it is never passed over); when nothing is found the message lists every
  /// place looked at.
  static Result<std::filesystem::path> Find(const Places& places, const std::filesystem::path& buildTree);
  /// Find() for this process: HEARTHGUARD_ASSETS from the environment and
  /// the executable from /proc/self/exe.
  static Result<std::filesystem::path> Find(const std::filesystem::path& explicitDir);
};

}  // namespace hg
