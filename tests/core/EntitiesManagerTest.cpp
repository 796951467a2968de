// The registry's handles: units listed by liveness-checked entries that a
// dying unit can still find, and house slots that outlive their houses.
#include <gtest/gtest.h>

#include <vector>

#include "core/EntitiesManager.h"
#include "core/EntityRef.h"
#include "support/SceneFixture.h"

namespace hg::test {
namespace {

class Unit;

// A registry of test units, kept as the game's registry keeps its lists.
class UnitRegistry : public Singleton<UnitRegistry> {
 public:
  std::vector<EntityRef<Unit>> Units;
  EntityRef<Unit> Slot;
};

class Unit : public Component {
 public:
  void Awake() override {
    UnitRegistry::Instance()->Units.push_back(this);
    UnitRegistry::Instance()->Slot = this;
  }
  void OnDestroy() override {
    if (auto* registry = UnitRegistry::Instance()) removed = RemoveFirst(registry->Units, this);
  }
  bool removed = false;
};

using EntitiesManagerTest = SceneFixture;

TEST_F(EntitiesManagerTest, StartsEmpty) {
  auto& registry = Spawn<EntitiesManager>("Registry");
  EXPECT_TRUE(registry.Citizens.empty());
  EXPECT_TRUE(registry.Trees.empty());
  EXPECT_TRUE(registry.Warriors.empty());
  EXPECT_TRUE(registry.Enemies.empty());
  EXPECT_FALSE(registry.MainHouse);
  EXPECT_FALSE(registry.SawmillHouse);
  EXPECT_FALSE(registry.SmithyHouse);
  EXPECT_FALSE(registry.TowersHouse);
  EXPECT_FALSE(registry.BankHouse);
}

TEST_F(EntitiesManagerTest, DyingUnitRemovesItsOwnEntryOnly) {
  auto& registry = Spawn<UnitRegistry>("Registry");
  auto& first = Spawn<Unit>("First");
  auto& second = Spawn<Unit>("Second");
  auto& third = Spawn<Unit>("Third");
  ASSERT_EQ(registry.Units.size(), 3u);

  scene.Destroy(second.Object());
  EXPECT_EQ(registry.Units[1].Get(), &second);  // listed until the destruction takes effect
  scene.Step(kFrame);
  ASSERT_EQ(registry.Units.size(), 2u);
  EXPECT_EQ(registry.Units[0].Get(), &first);
  EXPECT_EQ(registry.Units[1].Get(), &third);

  // The slot still refers to the last house of its kind, which now reads as absent.
  Unit* last = &third;
  scene.DestroyImmediate(third.Object());
  EXPECT_TRUE(registry.Slot.Refers(last));
  EXPECT_EQ(registry.Slot.Get(), nullptr);
}

}  // namespace
}  // namespace hg::test
