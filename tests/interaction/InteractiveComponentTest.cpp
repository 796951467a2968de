// The touch switch: follows the hub's broadcast, can be switched alone.
#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "interaction/InteractiveComponent.h"
#include "platform/scene/Log.h"
#include "support/SceneFixture.h"

namespace hg::test {
namespace {

// Checks that each switch takes the value of the last call to reach it, whether a hub broadcast to
// all or a direct change to one. Both switches share the fixture's single hub, which is spawned
// before them because members initialise in declaration order.
class InteractiveComponentTest : public SceneFixture {
 protected:
  EventManager& hub = Spawn<EventManager>("Hub");
  InteractiveComponent& house = Spawn<InteractiveComponent>("House");
  InteractiveComponent& site = Spawn<InteractiveComponent>("Site");
};

TEST_F(InteractiveComponentTest, OffUntilTheFirstBroadcast) {
  EXPECT_FALSE(house.Interactive());
  hub.InteractiveChange(true);
  EXPECT_TRUE(house.Interactive());
  EXPECT_TRUE(site.Interactive());
}

TEST_F(InteractiveComponentTest, LastBroadcastOrDirectSwitchWins) {
  hub.InteractiveChange(false);
  site.ChangeInteractive(true);
  EXPECT_FALSE(house.Interactive());
  EXPECT_TRUE(site.Interactive());

  // Repeats the value the hub sent last. The site was switched on alone since then, so it goes off
  // only if the hub passes on unchanged values too.
  hub.InteractiveChange(false);
  EXPECT_FALSE(site.Interactive());
  hub.InteractiveChange(true);
  EXPECT_TRUE(house.Interactive());
  EXPECT_TRUE(site.Interactive());
}

TEST_F(InteractiveComponentTest, InactiveObjectKeepsFollowing) {
  house.Object().SetActive(false);  // a house not built yet
  hub.InteractiveChange(true);
  house.Object().SetActive(true);
  EXPECT_TRUE(house.Interactive());
}

TEST_F(InteractiveComponentTest, DestroyedSwitchLeavesTheHub) {
  scene.DestroyImmediate(house.Object());
  // Two switches had subscribed; destroying the house must remove its entry at once, leaving the
  // site's.
  EXPECT_EQ(hub.onInteractiveChange().Count(), 1u);

  LogCapture log;
  scene.DestroyImmediate(hub.Object());
  // With no hub left to unsubscribe from, the site's teardown logs the message once instead of
  // failing.
  scene.DestroyImmediate(site.Object());  // the hub is gone: skipped
  EXPECT_EQ(log.Count("Can't find object of type: EventManager"), 1);
}

}  // namespace
}  // namespace hg::test
