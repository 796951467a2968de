#include "platform/nav/NavWorkers.h"

#include <algorithm>

namespace hg {

namespace {

constexpr std::uint64_t kIndexMask = 0xffffffffu;

std::uint64_t Cursor(std::uint32_t generation, int next) {
  return (static_cast<std::uint64_t>(generation) << 32) | static_cast<std::uint32_t>(next);
}

}  // namespace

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

void NavWorkers::RunChunks(const Loop& loop, int worker) {
  std::uint64_t cursor = cursor_.load(std::memory_order_relaxed);
  for (;;) {
    if (static_cast<std::uint32_t>(cursor >> 32) != loop.generation) return;  // a newer loop
    const int begin = static_cast<int>(cursor & kIndexMask);
    if (begin >= loop.count) return;
    const int end = std::min(loop.count, begin + loop.chunk);
    // Taking the chunk and checking the loop are one step, so a worker that
    // wakes late cannot take items of a loop it was never handed.
    if (!cursor_.compare_exchange_weak(cursor, Cursor(loop.generation, end), std::memory_order_relaxed)) continue;
    (*loop.job)(begin, end, worker);
    // The caller waits while any item is undone, so the job outlives every
    // chunk taken; the release hands this chunk's writes to the caller.
    if (remaining_.fetch_sub(end - begin, std::memory_order_acq_rel) == end - begin) remaining_.notify_one();
    cursor = cursor_.load(std::memory_order_relaxed);
  }
}

void NavWorkers::Work(int worker) {
  std::uint32_t seen = 0;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || (open_.job && open_.generation != seen); });
    if (stop_) return;
    const Loop loop = open_;
    seen = loop.generation;
    lock.unlock();
    RunChunks(loop, worker);
    lock.lock();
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
  Loop loop;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    loop = {&job, open_.generation + 1, count, chunk};
    remaining_.store(count, std::memory_order_relaxed);
    cursor_.store(Cursor(loop.generation, 0), std::memory_order_relaxed);
    open_ = loop;
  }
  wake_.notify_all();
  RunChunks(loop, 0);
  {
    // Closed: a worker that wakes only now (a busy machine) finds nothing to join.
    std::lock_guard<std::mutex> lock(mutex_);
    open_.job = nullptr;
  }
  // Only chunks already taken are left; wait for those, not for workers.
  for (int left = remaining_.load(std::memory_order_acquire); left != 0;
       left = remaining_.load(std::memory_order_acquire)) {
    remaining_.wait(left, std::memory_order_acquire);
  }
}

}  // namespace hg
