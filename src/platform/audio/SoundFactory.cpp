/*
 * Workers claim jobs through an atomic counter, make the samples without the lock and pass them
 * back through one locked list.
 */
#include "platform/audio/SoundFactory.h"

#include <algorithm>
#include <utility>

namespace hg {

SoundFactory::SoundFactory(std::vector<Job> jobs, int threads) : jobs_(std::move(jobs)) {
  // No more threads than jobs: 8 threads for 3 jobs gives 3. Without jobs one worker still starts
  // and returns at once.
  const int n = std::clamp(threads, 1, std::max(1, static_cast<int>(jobs_.size())));
  for (int i = 0; i < n; ++i) workers_.emplace_back([this] { Work(); });
}

SoundFactory::~SoundFactory() {
  stop_ = true;
  for (std::thread& t : workers_) {
    if (t.joinable()) t.join();
  }
}

void SoundFactory::Work() {
  while (!stop_) {
    const std::size_t i = next_++;
    if (i >= jobs_.size()) return;
    // Made before the lock is taken, so slow jobs run side by side.
    Made made{jobs_[i].id, AudioMixer::Hold(jobs_[i].make())};
    std::lock_guard lock(mutex_);
    finished_.push_back(std::move(made));
  }
}

std::vector<SoundFactory::Made> SoundFactory::TakeFinished() {
  std::lock_guard lock(mutex_);
  taken_ += finished_.size();
  return std::exchange(finished_, {});
}

void SoundFactory::WaitAll() {
  for (std::thread& t : workers_) {
    // Threads already joined are skipped, so the destructor may follow WaitAll.
    if (t.joinable()) t.join();
  }
}

bool SoundFactory::Done() const {
  std::lock_guard lock(mutex_);
  return taken_ == jobs_.size() && finished_.empty();
}

}  // namespace hg
