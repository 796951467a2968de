#pragma once
// A few worker threads that share out the items of one loop with the calling
// thread. The call returns once every item is done, so to the rest of the
// game the loop looks as if it ran on the calling thread alone. Which thread
// takes which items depends on scheduling: the work for one item must read
// only what no other item of the same loop writes.
//
// Chunks go to whoever is free: the calling thread takes them too, and a
// worker the scheduler has set aside holds up the loop only by a chunk it
// has actually taken, never by being late to join.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace hg {

class NavWorkers {
 public:
  /// Work for items [begin, end) on thread `worker` (0 is the calling thread, below Threads()).
  using Job = std::function<void(int begin, int end, int worker)>;

  /// `threads` threads in all, the calling one included (at least 1); none is started before the first loop needs it.
  explicit NavWorkers(int threads);
  ~NavWorkers();
  NavWorkers(const NavWorkers&) = delete;
  NavWorkers& operator=(const NavWorkers&) = delete;

  /// Threads that share a loop, the calling one included.
  int Threads() const { return threads_; }
  /// Runs `job` over items [0, count) in chunks of `chunk` items and returns
  /// when all are done; with one thread, or a single chunk, all on the calling thread.
  void For(int count, int chunk, const Job& job);

 private:
  /// What a thread needs to take chunks of one loop.
  struct Loop {
    const Job* job = nullptr;
    std::uint32_t generation = 0;
    int count = 0;
    int chunk = 1;
  };

  void Start();
  void Work(int worker);
  void RunChunks(const Loop& loop, int worker);

  int threads_;
  std::vector<std::thread> pool_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  Loop open_;  // the loop workers may join; job is nullptr once it is closed
  // The next item to hand out, in the low 32 bits, under the loop's
  // generation in the high ones: a worker still holding an older loop can
  // never take a chunk of a newer one.
  std::atomic<std::uint64_t> cursor_{0};
  // Items of the current loop not yet done; the caller waits for zero.
  std::atomic<int> remaining_{0};
};

}  // namespace hg
