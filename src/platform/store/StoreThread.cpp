/*
 * Queues jobs for one worker thread, with a mutex guarding the queue, flags and count. The worker
 * unlocks it while a job runs, so Post need not wait for a slow one. A job must not call Drain,
 * which would wait for that same job to end.
 */
#include "platform/store/StoreThread.h"

#include <algorithm>
#include <utility>

namespace hg {

StoreThread::StoreThread() : thread_([this] { Loop(); }) {}

StoreThread::~StoreThread() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void StoreThread::Post(std::function<void()> job, std::string name) {
  {
    std::lock_guard lock(mutex_);
    if (!name.empty()) {
      // A running job has already left the queue and stays untouched; waiting A, B and a new A
      // become B, A.
      std::erase_if(jobs_, [&](const Job& j) { return j.name == name; });
    }
    jobs_.push_back({std::move(name), std::move(job)});
  }
  wake_.notify_one();
}

void StoreThread::Drain() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [&] { return jobs_.empty() && !running_; });
}

long long StoreThread::JobsRun() const {
  std::lock_guard lock(mutex_);
  return jobsRun_;
}

void StoreThread::Loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopping, and nothing is left to write
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    running_ = true;
    lock.unlock();
    job.run();
    lock.lock();
    running_ = false;
    ++jobsRun_;
    if (jobs_.empty()) idle_.notify_all();
  }
}

}  // namespace hg
