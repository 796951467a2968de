#pragma once
// Runs the store's durable commits on a thread of their own, one after
// another in the order they were posted, so that no frame waits for the disk.
// A job posted under a name replaces the job of that name still waiting: the
// newest save is the one written.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace hg {

class StoreThread {
 public:
  StoreThread();
  /// Runs every job still waiting, then ends the thread.
  ~StoreThread();
  StoreThread(const StoreThread&) = delete;
  StoreThread& operator=(const StoreThread&) = delete;

  /// Runs `job` on the thread after every job posted before it. With a
  /// `name`, a job of that name that has not started yet is dropped and this
  /// one takes its place in the order.
  void Post(std::function<void()> job, std::string name = {});
  /// Returns once every job posted so far has run.
  void Drain();
  /// Jobs run so far.
  long long JobsRun() const;

 private:
  struct Job {
    std::string name;
    std::function<void()> run;
  };
  void Loop();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Job> jobs_;
  bool running_ = false;  // a job is under way
  bool stopping_ = false;
  long long jobsRun_ = 0;
  std::thread thread_;  // last: starts once the rest is ready
};

}  // namespace hg
