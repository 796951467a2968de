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

void NavWorkers::RunChunks(int worker) {
  for (;;) {
    const int begin = next_.fetch_add(chunk_, std::memory_order_relaxed);
    if (begin >= count_) return;
    (*job_)(begin, std::min(count_, begin + chunk_), worker);
  }
}

void NavWorkers::Work(int worker) {
  unsigned long seen = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
      if (stop_) return;
      seen = generation_;
    }
    RunChunks(worker);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (--busy_ == 0) done_.notify_one();
    }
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
    busy_ = threads_ - 1;
    ++generation_;
  }
  wake_.notify_all();
  RunChunks(0);
  // The mutex hands every worker's writes over to this thread.
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [&] { return busy_ == 0; });
  job_ = nullptr;
}

}  // namespace hg
