// Content names of the core types and of their tuning fields.
#include <gtest/gtest.h>

#include <memory>

#include "core/CoreContent.h"
#include "core/EntitiesManager.h"
#include "core/EventManager.h"
#include "core/Game.h"
#include "core/GameData.h"
#include "core/Player.h"
#include "core/PlayerData.h"
#include "core/UIManager.h"
#include "platform/scene/ContentLibrary.h"
#include "support/SceneFixture.h"

namespace hg::test {
namespace {

// True only when the name is registered and the object its factory makes is a T. An unknown name
// gives false, since the && stops before the null entry is dereferenced. The created object is a
// temporary that dies with the return expression.
template <class T>
bool Creates(const ComponentRegistry& registry, const char* name) {
  const auto* type = registry.FindComponent(name);
  return type && dynamic_cast<T*>(type->create().get()) != nullptr;
}

using CoreContentTest = SceneFixture;

TEST_F(CoreContentTest, RegistersEveryTypeByItsClassName) {
  ComponentRegistry registry;
  RegisterCoreContent(registry);
  EXPECT_TRUE(Creates<EventManager>(registry, "EventManager"));
  EXPECT_TRUE(Creates<Game>(registry, "Game"));
  EXPECT_TRUE(Creates<Player>(registry, "Player"));
  EXPECT_TRUE(Creates<UIManager>(registry, "UIManager"));
  EXPECT_TRUE(Creates<EntitiesManager>(registry, "EntitiesManager"));
  // Asserted, not expected: the two casts below dereference these lookups, so a missing record
  // type must end the test here.
  ASSERT_TRUE(registry.FindTuning("PlayerData"));
  ASSERT_TRUE(registry.FindTuning("GameData"));
  EXPECT_TRUE(std::dynamic_pointer_cast<PlayerData>(registry.FindTuning("PlayerData")->create()));
  EXPECT_TRUE(std::dynamic_pointer_cast<GameData>(registry.FindTuning("GameData")->create()));
}

TEST_F(CoreContentTest, TuningRecordsHaveTheirDefaultsAndFieldNames) {
  ComponentRegistry registry;
  RegisterCoreContent(registry);
  auto library = ContentLibrary::Empty(registry);
  auto counts = std::make_shared<PlayerData>();
  counts->Name = "PlayerData";
  auto flag = std::make_shared<GameData>();
  flag->Name = "GameData";
  // The defaults have to be read before the overrides below change these same objects.
  EXPECT_EQ(counts->WoodStartCount, 10);
  EXPECT_EQ(counts->MoneyStartCount, 10);
  EXPECT_TRUE(flag->FirstStart);
  library->AddTuning(counts);
  library->AddTuning(flag);

  // Each value differs from its default, and 3 differs from 4, so an override that does nothing or
  // lands in the other count fails the checks below.
  for (const char* o : {"PlayerData.WoodStartCount=3", "PlayerData.MoneyStartCount=4", "GameData.FirstStart=false"}) {
    auto r = library->ApplyOverride(o, scene);
    EXPECT_TRUE(r.Ok()) << r.Error();
  }
  // Read through the test's own pointers: the library must change the very records it was given,
  // not copies.
  EXPECT_EQ(counts->WoodStartCount, 3);
  EXPECT_EQ(counts->MoneyStartCount, 4);
  EXPECT_FALSE(flag->FirstStart);
}

}  // namespace
}  // namespace hg::test
