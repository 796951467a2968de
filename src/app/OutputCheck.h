#pragma once
// Outputs asked for on the command line are tried before the run starts, so
// a long run never ends with nowhere to put what it made.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/scene/Result.h"

namespace hg {

class OutputCheck {
 public:
  /// What is written at a path.
  enum class Kind {
    File,             ///< a file, in a folder that must be there
    FileMakesFolder,  ///< a file whose writer makes missing folders
    Folder,           ///< a folder of files, made by its writer when missing
  };
  /// One output asked for: the option that asked for it, the path, its kind.
  struct Output {
    std::string option;
    std::string path;
    Kind kind = Kind::File;
  };

  /// Something of `kind` can be written at `path`. Where folders may be made,
  /// the nearest folder there must take files. Nothing is left behind: an
  /// existing file is not changed, a file made to try is removed again,
  /// no folder is made. Fails with why not.
  static Result<void> Writable(const std::string& path, Kind kind);
  /// Each of `outputs` in order (empty paths and "-", the standard output,
  /// are skipped); the first that cannot be written fails as "OPTION PATH: why".
  static Result<void> All(const std::vector<Output>& outputs);

 private:
  /// A folder there takes a new file.
  static Result<void> TakesFiles(const std::filesystem::path& dir);
};

}  // namespace hg
