/*
 * Checks how a signal picks and orders the listeners it calls, and when it drops them. Each signal
 * type has a single instance that outlives the tests, so listeners added by one test would still
 * be called in the next, with dangling captures. The fixture therefore clears both signals after
 * every test.
 */
#include "platform/scene/Signal.h"

#include <gtest/gtest.h>

#include <vector>

namespace hg {
namespace {

struct LevelProbeSignal : Signal<LevelProbeSignal, int> {};
struct FinishProbeSignal : Signal<FinishProbeSignal, int, int, bool> {};

class SignalTest : public ::testing::Test {
 protected:
  void TearDown() override {
    LevelProbeSignal::Instance().Clear();
    FinishProbeSignal::Instance().Clear();
  }
};

TEST_F(SignalTest, ListenersRunInSortOrderThenInAddOrder) {
  const int orders[] = {5, -1, 5, 0, -1};
  std::vector<int> calls;
  for (int i = 0; i < 5; ++i) {
    // Each call records listener and argument together: listener 4 with level 7 gives 407. Orders
    // -1, 0 and 5 select listeners 1 and 4, then 3, then 0 and 2.
    LevelProbeSignal::Instance().AddListener([&calls, i](int level) { calls.push_back(i * 100 + level); }, orders[i]);
  }
  LevelProbeSignal::Instance().Dispatch(7);
  EXPECT_EQ(calls, (std::vector<int>{107, 407, 307, 7, 207}));
}

TEST_F(SignalTest, OneInstancePerTypeCarryingItsArguments) {
  int level = 0, time = 0;
  bool win = false, otherCalled = false;
  EXPECT_EQ(&FinishProbeSignal::Instance(), &FinishProbeSignal::Instance());
  FinishProbeSignal::Instance().AddListener([&](int l, int t, bool w) { level = l, time = t, win = w; });
  LevelProbeSignal::Instance().AddListener([&](int) { otherCalled = true; });
  FinishProbeSignal::Instance().Dispatch(3, 95, true);
  EXPECT_EQ(level, 3);
  EXPECT_EQ(time, 95);
  EXPECT_TRUE(win);
  EXPECT_FALSE(otherCalled);
}

TEST_F(SignalTest, RemovedAndOwnerlessListenersAreNotCalled) {
  auto& signal = LevelProbeSignal::Instance();
  int kept = 0, removed = 0, owned = 0;
  auto owner = std::make_unique<Liveness>();
  signal.AddListener([&](int) { ++kept; });
  SignalConnection c = signal.AddListener([&](int) { ++removed; });
  // Tied to the owner's lifetime, so no explicit disconnect is needed.
  signal.AddListener(owner->Weak(), [&](int) { ++owned; });
  signal.Dispatch(1);
  c.Disconnect();
  owner.reset();  // e.g. the listening component was destroyed
  signal.Dispatch(2);
  EXPECT_EQ(kept, 2);
  EXPECT_EQ(removed, 1);
  EXPECT_EQ(owned, 1);
  EXPECT_FALSE(c.Connected());
  // Both dropped listeners are gone from the list, not merely skipped.
  EXPECT_EQ(signal.ListenerCount(), 1u);
  signal.Clear();
  signal.Dispatch(3);
  EXPECT_EQ(kept, 2);
}

}  // namespace
}  // namespace hg
