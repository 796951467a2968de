#pragma once
// Where finished stereo frames go besides a file: the window host's device.

#include <cstddef>

namespace hg {

class AudioSink {
 public:
  virtual ~AudioSink() = default;
  /// Takes `frames` interleaved stereo frames in [-1, 1]; never blocks.
  virtual void Push(const float* stereo, std::size_t frames) = 0;
  /// Paused: the device plays silence and drops what it was holding.
  virtual void SetPaused(bool paused) = 0;
};

}  // namespace hg
