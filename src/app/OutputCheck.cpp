/*
 * Finds out whether output paths can be written by opening or creating a file there. All stops at
 * the first path that fails, and Writable chooses the test by kind. Where folders may still be
 * missing, NearestThere climbs to one that exists and TakesFiles creates and deletes a probe in
 * it. Filesystem queries take an error_code, so a failed query counts as "no" instead of throwing.
 */
#include "app/OutputCheck.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

namespace hg {

namespace fs = std::filesystem;

namespace {

// The nearest folder at or above `path` that is there.
fs::path NearestThere(fs::path path) {
  // Stopping at the root matters because a root is its own parent and the loop would not end. A
  // relative "a/b" with neither part there shrinks to empty, which stands for the current folder.
  std::error_code ec;
  while (!path.empty() && path != path.root_path() && !fs::exists(path, ec)) path = path.parent_path();
  return path.empty() ? fs::path(".") : path;
}

}  // namespace

Result<void> OutputCheck::TakesFiles(const fs::path& dir) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return Fail(dir.string() + " is not a folder");
  // A name nobody else uses: the probe must never touch a file of the folder's.
  const fs::path probe = dir / (".hearthguard-write-test-" + std::to_string(std::random_device{}()));
  // Cleared first so that a failed fopen which sets no errno gets the plain fallback text, not the
  // reason of some earlier call.
  errno = 0;
  // The "x" makes fopen fail if the name exists, so a clash is reported and no file is truncated.
  std::FILE* file = std::fopen(probe.c_str(), "wbx");
  if (!file) return Fail(dir.string() + " takes no files: " + (errno ? std::strerror(errno) : "cannot write"));
  std::fclose(file);
  fs::remove(probe, ec);
  return {};
}

Result<void> OutputCheck::Writable(const std::string& path, Kind kind) {
  std::error_code ec;
  const bool there = fs::exists(fs::symlink_status(path, ec));
  if (kind == Kind::Folder) {
    if (there && !fs::is_directory(path, ec)) return Fail("is not a folder");
    return TakesFiles(NearestThere(path));
  }
  if (fs::is_directory(path, ec)) return Fail("is a folder");
  fs::path parent = fs::path(path).parent_path();
  if (parent.empty()) parent = ".";
  if (!fs::exists(parent, ec)) {
    if (kind == Kind::File) return Fail("there is no folder " + parent.string());
    return TakesFiles(NearestThere(parent));
  }
  if (!fs::is_directory(parent, ec)) return Fail(parent.string() + " is not a folder");
  // Appending writes nothing into a file that is there already.
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "ab");
  if (!file) return Fail(errno ? std::strerror(errno) : "cannot be opened for writing");
  std::fclose(file);
  // Only a file that this trial created is removed; one that was there before stays.
  if (!there) fs::remove(path, ec);
  return {};
}

Result<void> OutputCheck::All(const std::vector<Output>& outputs) {
  for (const auto& [option, path, kind] : outputs) {
    if (path.empty() || path == "-") continue;
    if (auto r = Writable(path, kind); !r) return Fail(option + " " + path + ": " + r.Error());
  }
  return {};
}

}  // namespace hg
