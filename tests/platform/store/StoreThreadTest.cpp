/*
 * Checks the order in which StoreThread runs posted jobs, how a job posted under a key replaces a
 * waiting one with the same key, and that ending the thread runs what is left.
 */
#include "platform/store/StoreThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <vector>

namespace hg {
namespace {

TEST(StoreThread, RunsJobsInOrderAndTheNewestWaitingSaveReplacesTheOneBefore) {
  std::vector<std::string> ran;
  std::mutex mutex;
  auto note = [&](std::string what) {
    return [&, what] {
      std::lock_guard lock(mutex);
      ran.push_back(what);
    };
  };
  StoreThread thread;
  // The first job holds the thread until released, so the ones after it wait.
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  thread.Post([released] { released.wait(); });
  thread.Post(note("save 1"), "save");
  thread.Post(note("settings"));
  thread.Post(note("save 2"), "save");  // replaces save 1, after settings
  release.set_value();
  thread.Drain();
  EXPECT_EQ(ran, (std::vector<std::string>{"settings", "save 2"}));
  // Four jobs were posted and save 1 was replaced, which leaves the holding job, settings and save
  // 2.
  EXPECT_EQ(thread.JobsRun(), 3);
}

TEST(StoreThread, EndingRunsWhatIsStillWaiting) {
  std::atomic<int> ran = 0;
  {
    StoreThread thread;
    for (int i = 0; i < 50; ++i) thread.Post([&] { ++ran; });
  }
  // The block's end destroyed the thread, which had to finish all fifty jobs first.
  EXPECT_EQ(ran, 50);
}

}  // namespace
}  // namespace hg
