#pragma once
// The window host's sound device, opened through SDL2's audio. It plays the
// game's own mix (the same frames --audio-out writes) from a short queue
// the game thread fills once per frame; SDL's audio thread drains it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/AudioSink.h"
#include "platform/scene/Result.h"

namespace hg {

class SdlAudioOutput final : public AudioSink {
 public:
  /// Opens the default output at `sampleRate` Hz, stereo; fails with SDL's reason.
  static Result<std::unique_ptr<SdlAudioOutput>> Open(int sampleRate);
  /// Stops and closes the device.
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  void Push(const float* stereo, std::size_t frames) override;
  void SetPaused(bool paused) override;

 private:
  explicit SdlAudioOutput(int sampleRate);
  static void Fill(void* self, unsigned char* stream, int bytes);

  std::mutex mutex_;
  std::vector<float> ring_;  // interleaved stereo
  std::size_t read_ = 0, size_ = 0;  // in samples
  std::size_t maxQueued_;            // samples kept at most (older ones are dropped)
  bool paused_ = false;
  std::uint32_t device_ = 0;  // SDL's audio device id
};

}  // namespace hg
