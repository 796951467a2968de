#pragma once
// Where the game keeps its files on this device (the preference store).
#include <filesystem>
#include <string_view>

#include "platform/scene/Result.h"

namespace hg {

class DataDir {
 public:
  /// File name of the preference store inside the data directory.
  static constexpr std::string_view StoreFileName = "prefs.sqlite";
  /// File name of the analytics outbox, a database of its own beside the
  /// store so that sending never holds a lock a save waits for.
  static constexpr std::string_view OutboxFileName = "analytics.sqlite";

  /// The data directory, created (with its parents) if missing: `explicitDir`
  /// when not empty, else the system's folder for the app's data
  /// (SDL_GetPrefPath; on Linux $XDG_DATA_HOME/hearthguard, else
  /// $HOME/.local/share/hearthguard). Fails with a message saying which
  /// directory could not be made, or that no location is known.
  static Result<std::filesystem::path> Resolve(const std::filesystem::path& explicitDir = {});
  /// Where Resolve() would put the data directory, without creating it (for
  /// commands that only read). Fails as Resolve() does when no location is known.
  static Result<std::filesystem::path> Locate(const std::filesystem::path& explicitDir = {});
  /// Resolve() with the environment given explicitly; an empty or relative
  /// `xdgDataHome` is ignored, as the XDG rules require.
  static Result<std::filesystem::path> Resolve(const std::filesystem::path& explicitDir,
                                               std::string_view xdgDataHome, std::string_view home);
  /// The store file inside `dir`.
  static std::filesystem::path StorePath(const std::filesystem::path& dir) { return dir / StoreFileName; }
  /// The analytics outbox file inside `dir`.
  static std::filesystem::path OutboxPath(const std::filesystem::path& dir) { return dir / OutboxFileName; }
};

}  // namespace hg
