#pragma once
// Makes the game's sounds on worker threads while the first frames draw:
// each job's samples, held as the mixer holds them, are handed back to the
// thread that owns the mixer as they finish. Jobs start in the order given
// (the first needed first).
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/AudioMixer.h"

namespace hg {

class SoundFactory {
 public:
  struct Job {
    SoundId id;
    std::function<std::vector<float>()> make;
  };
  struct Made {
    SoundId id;
    std::vector<std::int16_t> held;
  };

  /// Starts `threads` workers (at least one) on `jobs`.
  SoundFactory(std::vector<Job> jobs, int threads);
  /// Jobs not begun are dropped; those under way finish first.
  ~SoundFactory();
  SoundFactory(const SoundFactory&) = delete;
  SoundFactory& operator=(const SoundFactory&) = delete;

  /// The sounds finished since the last call.
  std::vector<Made> TakeFinished();
  /// Blocks until every job has finished (TakeFinished then has the rest).
  void WaitAll();
  /// True once every job has finished and been taken.
  bool Done() const;

 private:
  void Work();

  std::vector<Job> jobs_;
  std::atomic<std::size_t> next_{0};
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<Made> finished_;
  std::size_t taken_ = 0;
  std::vector<std::thread> workers_;
};

}  // namespace hg
