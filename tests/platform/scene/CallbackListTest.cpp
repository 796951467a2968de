// The multicast callback lists the event hub is built from.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "Probe.h"
#include "platform/scene/CallbackList.h"
#include "platform/scene/Scene.h"

namespace hg::test {
namespace {

using Lines = std::vector<std::string>;

// Writes each call it gets to the shared journal as its name plus the handler, so "a" called
// through One leaves "a1". The tests compare these lines to see who was called and in what order.
class Listener : public Component {
 public:
  explicit Listener(std::string n) : name(std::move(n)) {}
  void One() { Called("1"); }
  void Two() { Called("2"); }
  void Flag(bool value) { Journal().push_back(name + (value ? ".true" : ".false")); }

  std::string name;
  std::function<void(Listener&)> onCall;  // runs after the call is journaled

 private:
  void Called(const char* handler) {
    // Journaled before the hook runs, so the line stands ahead of whatever the hook sets off.
    Journal().push_back(name + handler);
    if (onCall) onCall(*this);
  }
};

class CallbackListTest : public ProbeFixture {
 protected:
  CallbackListTest() : a(Spawn<Listener>("A", "a")), b(Spawn<Listener>("B", "b")), c(Spawn<Listener>("C", "c")) {}

  Listener& ByName(char n) { return n == 'a' ? a : n == 'b' ? b : c; }
  /// "+a1" subscribes a.One, "-b2" unsubscribes b.Two.
  void Apply(const std::string& op) {
    // Nothing is validated: a name other than 'a' or 'b' means c, a handler other than '1' means
    // Two, and a sign other than '+' unsubscribes.
    Listener& l = ByName(op[1]);
    auto handler = op[2] == '1' ? &Listener::One : &Listener::Two;
    if (op[0] == '+') {
      list.Subscribe(&l, handler);
    } else {
      list.Unsubscribe(&l, handler);
    }
  }
  Lines RaiseAndTake() {
    list.Raise();
    return TakeJournal();
  }

  Listener& a;
  Listener& b;
  Listener& c;
  CallbackList<> list;
};

struct ListCase {
  const char* name;
  std::vector<std::string> ops;
  Lines calls;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw contents.
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class CallbackListOpsTest : public CallbackListTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(CallbackListOpsTest, RaiseCallsTheEntriesInSubscriptionOrder) {
  for (const auto& op : GetParam().ops) Apply(op);
  EXPECT_EQ(RaiseAndTake(), GetParam().calls);
  EXPECT_EQ(RaiseAndTake(), GetParam().calls) << "a raise must not change the list";
}

// The most-recent case needs its b1 in the middle: a1, b1, a1 without the last entry gives a1, b1,
// while dropping the first would give b1, a1. With two a1 entries alone both would look the same.
// The names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Lists, CallbackListOpsTest,
    ::testing::Values(ListCase{"EmptyDoesNothing", {}, {}},
                      ListCase{"InSubscriptionOrder", {"+b1", "+a1", "+a2", "+c1"}, {"b1", "a1", "a2", "c1"}},
                      ListCase{"SameHandlerTwiceRunsTwice", {"+a1", "+a1"}, {"a1", "a1"}},
                      ListCase{"UnsubscribeRemovesOneEntry", {"+a1", "+a1", "-a1"}, {"a1"}},
                      ListCase{"UnsubscribeRemovesTheMostRecentEqualEntry", {"+a1", "+b1", "+a1", "-a1"}, {"a1", "b1"}},
                      ListCase{"UnsubscribeWithoutEntryDoesNothing", {"+a1", "-a2", "-b1"}, {"a1"}},
                      ListCase{"EqualMeansSameTarget", {"+a1", "+b1", "-b1"}, {"a1"}},
                      ListCase{"EqualMeansSameHandler", {"+a1", "+a2", "-a1"}, {"a2"}},
                      ListCase{"EmptiedList", {"+a1", "+b2", "-b2", "-a1"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CallbackListTest, ChangesDuringARaiseApplyFromTheNextRaise) {
  Apply("+a1");
  Apply("+b1");
  // Runs inside the first raise, which still calls b and leaves out c. Step by step the list goes
  // from a1, b1 to a1, then a1, c1, then c1, and ends as c1, a2, which is what the second raise
  // calls.
  a.onCall = [&](Listener&) {
    a.onCall = nullptr;
    list.Unsubscribe(&b, &Listener::One);
    list.Subscribe(&c, &Listener::One);
    list.Unsubscribe(&a, &Listener::One);
    list.Subscribe(&a, &Listener::Two);
  };
  EXPECT_EQ(RaiseAndTake(), (Lines{"a1", "b1"}));
  EXPECT_EQ(RaiseAndTake(), (Lines{"c1", "a2"}));
}

// A callback whose target has been destroyed is never called: the memory
// behind it may already be gone.
struct DeadTargetCase {
  const char* name;
  std::function<void(Scene&, Listener& a, Listener& b)> act;
  Lines calls;
};
void PrintTo(const DeadTargetCase& c, std::ostream* os) { *os << c.name; }

class CallbackListDeadTargetTest : public CallbackListTest, public ::testing::WithParamInterface<DeadTargetCase> {};

TEST_P(CallbackListDeadTargetTest, SkipsDestroyedTargets) {
  Apply("+a1");
  Apply("+b1");
  Apply("+c1");
  // Acts after all three have subscribed and before the raise; a case may destroy its target here
  // or only set a hook that does so during the raise.
  GetParam().act(scene, a, b);
  EXPECT_EQ(RaiseAndTake(), GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, CallbackListDeadTargetTest,
    ::testing::Values(
        DeadTargetCase{"DestroyedBefore", [](Scene& s, Listener&, Listener& b) { s.DestroyImmediate(b.Object()); },
                       {"a1", "c1"}},
        DeadTargetCase{"DestroyedByAnEarlierCallback",
                       [](Scene& s, Listener& a, Listener& b) {
                         // b is alive when the raise starts and gone when its turn comes, so a
                         // target has to be checked just before its own call. Unlike an
                         // unsubscribe during a raise, a destruction takes effect at once.
                         a.onCall = [&s, &b](Listener&) { s.DestroyImmediate(b.Object()); };
                       },
                       {"a1", "c1"}},
        DeadTargetCase{"DestructionOnlyRequested", [](Scene& s, Listener&, Listener& b) { s.Destroy(b.Object()); },
                       {"a1", "b1", "c1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CallbackListTest, PassesTheArgumentToEveryCallback) {
  CallbackList<bool> interactive;
  interactive.Subscribe(&a, &Listener::Flag);
  interactive.Subscribe(&b, &Listener::Flag);
  interactive.Raise(false);
  interactive.Raise(true);
  EXPECT_EQ(TakeJournal(), (Lines{"a.false", "b.false", "a.true", "b.true"}));
}

TEST_F(CallbackListTest, FreeCallbacksLiveAsLongAsTheirOwner) {
  // Only the address matters, as the identity Unsubscribe looks for; the value is not read. Both
  // free callbacks share it, so they count as equal entries although their owners differ.
  int key = 0;
  // The lambda has no target object, so the token ties it to a: once a is destroyed, it is skipped
  // like a dead listener's handler.
  list.Subscribe(a.WeakToken(), &key, [] { Journal().push_back("free-a"); });
  list.Subscribe(b.WeakToken(), &key, [] { Journal().push_back("free-b"); });
  Apply("+c1");
  scene.DestroyImmediate(a.Object());
  EXPECT_EQ(RaiseAndTake(), (Lines{"free-b", "c1"}));
  // Removing the oldest match instead would take a's dead entry and leave "free-b" in the next
  // raise.
  list.Unsubscribe(&key);  // the most recent one: b's
  EXPECT_EQ(RaiseAndTake(), (Lines{"c1"}));
}

}  // namespace
}  // namespace hg::test
