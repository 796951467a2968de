#pragma once
// Helpers for tests that start the shipped game: temporary data folders and
// running the real hearthguard binary.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace hg::test {

/// A fresh folder under the system's temporary directory, removed at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  /// Writes `text` to a file in the folder and returns its path.
  std::string Write(const std::string& name, const std::string& text) const;

 private:
  std::filesystem::path path_;
};

/// The shipped assets folder (set by the build for tests).
std::string AssetsDir();

struct RunResult {
  int status;
  std::string out;  // stdout
  std::string err;  // stderr
};
/// Runs the hearthguard binary with `args` (already quoted for the shell).
RunResult RunGame(const std::string& args);

}  // namespace hg::test
