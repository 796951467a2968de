#include "platform/nav/NavWorkers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace hg {
namespace {

// Loops of every shape, one after another on the same workers: each item is
// done exactly once, by a thread below Threads(), and its write is seen by
// the caller when For returns (a late worker of one loop must not take, or
// redo, items of the next).
TEST(NavWorkersTest, EveryItemOfEveryLoopIsDoneOnceAndSeenWhenTheLoopReturns) {
  struct Case {
    int threads, count, chunk;
  };
  const Case cases[] = {{1, 100, 16}, {4, 1, 16}, {4, 16, 16}, {4, 17, 16}, {4, 1000, 16}, {8, 999, 1}, {3, 64, 7}};
  for (const Case& c : cases) {
    NavWorkers workers(c.threads);
    std::vector<int> done(static_cast<size_t>(c.count));
    for (int loop = 1; loop <= 200; ++loop) {
      std::atomic<bool> badWorker{false};
      // One thread, or a single chunk, is one call on the calling thread.
      const int longest = (c.threads == 1 || c.count <= c.chunk) ? c.count : c.chunk;
      workers.For(c.count, c.chunk, [&](int begin, int end, int worker) {
        if (worker < 0 || worker >= workers.Threads() || end - begin > longest) badWorker = true;
        for (int i = begin; i < end; ++i) ++done[static_cast<size_t>(i)];
      });
      ASSERT_FALSE(badWorker) << c.threads << " threads, " << c.count << " items";
      for (int i = 0; i < c.count; ++i)
        ASSERT_EQ(done[static_cast<size_t>(i)], loop) << c.threads << " threads, item " << i << " of " << c.count;
    }
  }
}

}  // namespace
}  // namespace hg
