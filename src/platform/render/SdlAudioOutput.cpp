#include "platform/render/SdlAudioOutput.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace hg {
namespace {
// The queue holds a quarter second; beyond a tenth queued the oldest frames
// go, so a stall of the game never turns into lasting delay.
constexpr double kRingSeconds = 0.25;
constexpr double kMaxQueuedSeconds = 0.1;
constexpr int kDeviceFrames = 1024;
}  // namespace

SdlAudioOutput::SdlAudioOutput(int sampleRate)
    : ring_(static_cast<std::size_t>(kRingSeconds * sampleRate) * 2),
      maxQueued_(static_cast<std::size_t>(kMaxQueuedSeconds * sampleRate) * 2) {}

Result<std::unique_ptr<SdlAudioOutput>> SdlAudioOutput::Open(int sampleRate) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Fail(std::string("no audio: ") + SDL_GetError());
  std::unique_ptr<SdlAudioOutput> out(new SdlAudioOutput(sampleRate));
  // Exactly the format the game mixes and no changes allowed: SDL converts
  // for the hardware, so the device plays the frames the game made.
  SDL_AudioSpec want{};
  want.freq = sampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = kDeviceFrames;
  want.callback = &SdlAudioOutput::Fill;
  want.userdata = out.get();
  SDL_AudioSpec got{};
  out->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  if (out->device_ == 0) {
    std::string reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return Fail("cannot open the audio device: " + reason);
  }
  SDL_PauseAudioDevice(out->device_, 0);
  return out;
}

SdlAudioOutput::~SdlAudioOutput() {
  SDL_CloseAudioDevice(device_);  // waits for a running callback
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::Push(const float* stereo, std::size_t frames) {
  std::lock_guard lock(mutex_);
  if (paused_) return;
  const std::size_t n = std::min(frames * 2, ring_.size());
  stereo += frames * 2 - n;
  for (std::size_t i = 0; i < n; ++i) {
    if (size_ == ring_.size()) {
      read_ = (read_ + 1) % ring_.size();
      --size_;
    }
    ring_[(read_ + size_) % ring_.size()] = stereo[i];
    ++size_;
  }
  if (size_ > maxQueued_) {
    const std::size_t drop = (size_ - maxQueued_) & ~std::size_t{1};  // whole frames
    read_ = (read_ + drop) % ring_.size();
    size_ -= drop;
  }
}

void SdlAudioOutput::SetPaused(bool paused) {
  std::lock_guard lock(mutex_);
  paused_ = paused;
  if (paused) read_ = size_ = 0;
}

void SdlAudioOutput::Fill(void* self, unsigned char* stream, int bytes) {
  auto* out = static_cast<SdlAudioOutput*>(self);
  auto* dst = reinterpret_cast<float*>(stream);
  const std::size_t want = static_cast<std::size_t>(bytes) / sizeof(float);
  std::lock_guard lock(out->mutex_);
  const std::size_t n = out->paused_ ? 0 : std::min(want, out->size_);
  for (std::size_t i = 0; i < n; ++i) dst[i] = out->ring_[(out->read_ + i) % out->ring_.size()];
  out->read_ = (out->read_ + n) % out->ring_.size();
  out->size_ -= n;
  // Running dry plays silence rather than repeating what was there.
  std::memset(dst + n, 0, (want - n) * sizeof(float));
}

}  // namespace hg
