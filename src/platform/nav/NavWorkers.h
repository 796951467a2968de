#pragma once
// A few worker threads that share out the items of one loop with the calling
// thread. The call returns once every item is done, so to the rest of the
// game the loop looks as if it ran on the calling thread alone. Which thread
// takes which items depends on scheduling: the work for one item must read
// only what no other item of the same loop writes.
#include <atomic>
#include <condition_variable>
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
  void Start();
  void Work(int worker);
  void RunChunks(const Job& job, int count, int chunk, int worker);

  int threads_;
  std::vector<std::thread> pool_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  bool stop_ = false;
  unsigned long generation_ = 0;  // moves on with every loop handed out
  int busy_ = 0;                  // workers that joined the current loop and are still in it
  const Job* job_ = nullptr;      // the open loop's work; nullptr once every chunk is taken
  int count_ = 0;
  int chunk_ = 1;
  std::atomic<int> next_{0};
};

}  // namespace hg
