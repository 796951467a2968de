#include "platform/nav/NavWorkers.h"

#include <algorithm>

namespace hg {

NavWorkers::NavWorkers(int threads) : threads_(std::max(1, threads)) {}

NavWorkers::~NavWorkers() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : pool_) t.join();
}

void NavWorkers::Start() {
  pool_.reserve(static_cast<size_t>(threads_ - 1));
  for (int w = 1; w < threads_; ++w) pool_.emplace_back([this, w] { Work(w); });
}

void NavWorkers::RunChunks(const Job& job, int count, int chunk, int worker) {
  for (;;) {
    const int begin = next_.fetch_add(chunk, std::memory_order_relaxed);
    if (begin >= count) return;
    job(begin, std::min(count, begin + chunk), worker);
  }
}

void NavWorkers::Work(int worker) {
  unsigned long seen = 0;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || (job_ && generation_ != seen); });
    if (stop_) return;
    // A worker joins a loop only while it is open, and keeps what it was handed.
    seen = generation_;
    const Job& job = *job_;
    const int count = count_;
    const int chunk = chunk_;
    ++busy_;
    lock.unlock();
    RunChunks(job, count, chunk, worker);
    lock.lock();
    if (--busy_ == 0) done_.notify_one();
  }
}

void NavWorkers::For(int count, int chunk, const Job& job) {
  if (count <= 0) return;
  chunk = std::max(1, chunk);
  if (threads_ == 1 || count <= chunk) {
    job(0, count, 0);
    return;
  }
  if (pool_.empty()) Start();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    job_ = &job;
    count_ = count;
    chunk_ = chunk;
    next_.store(0, std::memory_order_relaxed);
    ++generation_;
  }
  wake_.notify_all();
  RunChunks(job, count, chunk, 0);
  // Once every chunk is taken the loop is closed: a worker that wakes only
  // now (a busy machine) is not waited for. The mutex hands the writes of
  // those that joined over to this thread.
  std::unique_lock<std::mutex> lock(mutex_);
  job_ = nullptr;
  done_.wait(lock, [&] { return busy_ == 0; });
}

}  // namespace hg
