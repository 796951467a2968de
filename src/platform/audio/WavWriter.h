#pragma once
// Writes 16-bit PCM stereo WAV files as the mix is made, so a long run
// never holds its sound in memory; the header's sizes are set on Close.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "platform/scene/Result.h"

namespace hg {

class WavWriter {
 public:
  /// Creates (or truncates) `path`; fails when it cannot be written.
  static Result<WavWriter> Open(const std::string& path, int sampleRate);
  WavWriter(WavWriter&&) = default;
  WavWriter& operator=(WavWriter&&) = default;
  /// Closes the file if Close was not called (its failure then goes unseen).
  ~WavWriter();

  /// Appends `frames` interleaved stereo frames in [-1, 1] (clamped).
  void Write(const float* stereo, std::size_t frames);
  /// Finishes the header and closes; fails when anything could not be written.
  Result<void> Close();

 private:
  WavWriter() = default;
  std::ofstream out_;
  std::string path_;
  int sampleRate_ = 0;
  std::uint64_t frames_ = 0;
  bool open_ = false;
};

}  // namespace hg
