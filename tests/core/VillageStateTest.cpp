// The village's figures: one slot per kind of house, written only by the
// house that holds it and absent once that house is gone; the way home
// follows the main house's spawn point while it stands.
#include <gtest/gtest.h>

#include "core/VillageState.h"
#include "support/SceneFixture.h"

namespace hg::test {
namespace {

class House : public Component {};

using VillageStateTest = SceneFixture;

TEST_F(VillageStateTest, OnlyTheHolderWritesAndAGoneHolderReadsAsAbsent) {
  VillageState village;
  House& first = Spawn<House>("FirstSmithy");
  House& second = Spawn<House>("SecondSmithy");
  auto level = [&] { return village.Smithy.Get() ? village.Smithy.Get()->level : 0; };

  EXPECT_EQ(village.Smithy.Get(), nullptr);
  village.Smithy.Update(first, {.level = 5});  // not claimed: nothing
  EXPECT_EQ(level(), 0);

  // Each step: who does what, and the level the slot reads afterwards.
  struct Step {
    const char* what;
    House* house;
    enum { Claim, Update, Release } op;
    int level;  // written by Claim and Update
    int reads;  // 0: absent
  };
  const Step steps[] = {
      {"the first claims", &first, Step::Claim, 2, 2},
      {"the first writes again", &first, Step::Update, 3, 3},
      {"another house cannot write", &second, Step::Update, 9, 3},
      {"another house cannot release", &second, Step::Release, 0, 3},
      {"the second takes over", &second, Step::Claim, 4, 4},
      {"the first no longer writes", &first, Step::Update, 7, 4},
      {"nor releases", &first, Step::Release, 0, 4},
      {"the holder releases", &second, Step::Release, 0, 0},
      {"a released slot takes no update", &second, Step::Update, 6, 0},
      {"the first claims again", &first, Step::Claim, 8, 8},
  };
  for (const Step& s : steps) {
    switch (s.op) {
      case Step::Claim: village.Smithy.Claim(*s.house, {.level = s.level}); break;
      case Step::Update: village.Smithy.Update(*s.house, {.level = s.level}); break;
      case Step::Release: village.Smithy.Release(*s.house); break;
    }
    EXPECT_EQ(level(), s.reads) << s.what;
  }
  EXPECT_EQ(village.Smithy.Holder(), &first);

  scene.DestroyImmediate(first.Object());
  EXPECT_EQ(village.Smithy.Get(), nullptr) << "a destroyed holder's figures are gone";
  EXPECT_EQ(village.Smithy.Holder(), nullptr);
}

TEST_F(VillageStateTest, HomeIsTheSpawnPointWhileItStandsThenTheHouse) {
  VillageState village;
  EXPECT_EQ(village.Home(), nullptr) << "no main house";

  House& house = Spawn<House>("MainHouse");
  SceneObject& point = scene.CreateObject("SpawnPoint");
  scene.Awaken(point);
  village.Main.Claim(house, {.level = 1, .spawnPoint = Ref<SceneObject>(point)});
  EXPECT_EQ(village.Home(), &point);

  scene.DestroyImmediate(point);
  EXPECT_EQ(village.Home(), &house.Object()) << "the house itself once its spawn point is gone";

  village.Main.Claim(house, {.level = 2, .spawnPoint = {}});
  EXPECT_EQ(village.Home(), &house.Object()) << "no spawn point authored";

  scene.DestroyImmediate(house.Object());
  EXPECT_EQ(village.Home(), nullptr);
}

}  // namespace
}  // namespace hg::test
