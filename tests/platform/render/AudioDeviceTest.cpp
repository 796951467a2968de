// The window's sound device plays exactly the frames the game pushes: same
// values, same order, left and right kept apart, nothing while paused. SDL's
// disk driver stands in for the sound card and writes what the device was
// handed, as 32-bit float stereo, to a file this test reads back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/render/SdlAudioOutput.h"

namespace hg {
namespace {

constexpr int kRate = 48000;

std::vector<float> ReadFloats(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<float> v(bytes.size() / sizeof(float));
  if (!v.empty()) std::memcpy(v.data(), bytes.data(), v.size() * sizeof(float));
  return v;
}

// Where `wanted` starts in `played`, or -1.
long Find(const std::vector<float>& played, const std::vector<float>& wanted) {
  for (size_t at = 0; at + wanted.size() <= played.size(); at += 2) {
    if (std::equal(wanted.begin(), wanted.end(), played.begin() + static_cast<std::ptrdiff_t>(at))) {
      return static_cast<long>(at);
    }
  }
  return -1;
}

// Interleaved stereo, left and right different so a swap or a mono mix shows.
std::vector<float> Tone(size_t frames, float left, float right) {
  std::vector<float> v;
  for (size_t i = 0; i < frames; ++i) {
    v.push_back(left * static_cast<float>(i % 97) / 97.f);
    v.push_back(-right * static_cast<float>(i % 61) / 61.f);
  }
  return v;
}

class AudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = std::filesystem::temp_directory_path() / ("hg-audio-device-" + std::to_string(::getpid()) + ".raw");
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove(file_); }

  // Waits until the device has written `samples` samples past what it had
  // written at `since` (it writes a block each period, silence when dry).
  std::vector<float> PlayedAfter(size_t since, size_t samples) const {
    std::vector<float> played;
    for (int i = 0; i < 3000; ++i) {
      played = ReadFloats(file_);
      if (played.size() >= since + samples) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return played;
  }

  std::filesystem::path file_;
};

TEST_F(AudioDeviceTest, PlaysPushedFramesVerbatimAndNothingWhilePaused) {
  auto opened = SdlAudioOutput::Open(kRate);
  ASSERT_TRUE(opened) << opened.Error();
  SdlAudioOutput& out = *opened.Value();
  // Shorter than the queue's limit, so none of it is dropped.
  const std::vector<float> first = Tone(2000, 0.5f, 0.25f);
  out.Push(first.data(), first.size() / 2);
  std::vector<float> played = PlayedAfter(0, first.size() + 4096);
  const long at = Find(played, first);
  ASSERT_GE(at, 0) << "the pushed frames were not played as they were";

  out.SetPaused(true);
  const std::vector<float> hidden = Tone(1500, 0.75f, 0.125f);
  out.Push(hidden.data(), hidden.size() / 2);
  const size_t pausedFrom = played.size();
  played = PlayedAfter(pausedFrom, 8192);
  EXPECT_EQ(Find(played, hidden), -1) << "frames pushed while paused were played";

  out.SetPaused(false);
  const std::vector<float> second = Tone(1500, 0.125f, 0.75f);
  out.Push(second.data(), second.size() / 2);
  played = PlayedAfter(played.size(), second.size() + 4096);
  const long later = Find(played, second);
  EXPECT_GT(later, at) << "frames pushed after the pause were not played after the first ones";
}

}  // namespace
}  // namespace hg
