#pragma once
// Screenshots: the frame just drawn read back from the GPU and written as
// PNG, and the PNG reading the tests use to judge them.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/Result.h"

namespace hg {

struct Image {
  int width = 0, height = 0;
  /// RGBA, 8 bits each, rows from the top.
  std::vector<uint8_t> rgba;
};

class Screenshot {
 public:
  /// The back buffer of the current context, `width` x `height` pixels.
  static Image ReadBack(int width, int height);
  /// Writes `image` as a PNG at `path` (parent folders are made); fails
  /// with the path when the file cannot be written.
  static Result<void> WritePng(const std::string& path, const Image& image);
  /// Reads a PNG (or any image stb reads) as RGBA.
  static Result<Image> ReadPng(const std::string& path);
};

}  // namespace hg
