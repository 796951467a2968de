// The tutorial manager as the scene's holder of the first-run record, read
// by the day/night cycle at dusk; content names of the interaction types.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/CoreContent.h"
#include "core/EventManager.h"
#include "core/Game.h"
#include "core/GameData.h"
#include "interaction/InteractionContent.h"
#include "interaction/InteractiveComponent.h"
#include "interaction/TutorialManager.h"
#include "interaction/VibrationManager.h"
#include "platform/scene/ContentLibrary.h"
#include "platform/scene/JsonValue.h"
#include "support/SceneFixture.h"

namespace hg::test {
namespace {

// Builds a small scene from JSON in which the tutorial manager and the test hold the same GameData
// record, then runs the day clock through its dusks. A counter subscribed to the hub shows whether
// the first-night event is raised, which depends on the record's FirstStart flag at that moment.
constexpr const char* kScene = R"({"objects": [
  {"name": "Hub", "components": [{"type": "EventManager"}]},
  {"name": "Clock", "components": [{"type": "Game", "dailyTime": 1}]},
  {"name": "Tutorial", "components": [{"type": "TutorialManager", "GameData": "GameData"}]},
  {"name": "Vibration", "components": [{"type": "VibrationManager"}]},
  {"name": "Camera", "components": [{"type": "InteractiveComponent"}]}
]})";

class FirstNightCounter : public Component {
 public:
  // Dereferences the hub's instance, so the scene must be built before a counter is spawned; SetUp
  // sees to that.
  void Awake() override { EventManager::Instance()->onFirstNightStart().Subscribe(this, &FirstNightCounter::Heard); }
  void Heard() { ++count; }
  int count = 0;
};

class TutorialManagerTest : public SceneFixture {
 protected:
  void SetUp() override {
    RegisterCoreContent(registry);
    RegisterInteractionContent(registry);
    auto library = ContentLibrary::Empty(registry);
    // The scene's TutorialManager entry refers to the record by this name, so the two must match.
    flag->Name = "GameData";
    library->AddTuning(flag);
    auto r = library->BuildScene(JsonValue::parse(kScene), "test-scene", scene);
    ASSERT_TRUE(r.Ok()) << r.Error();
  }
  ComponentRegistry registry;
  std::shared_ptr<GameData> flag = std::make_shared<GameData>();
};

TEST_F(TutorialManagerTest, SharesTheOneRecordWithTheDuskHook) {
  ASSERT_NE(TutorialManager::Instance(), nullptr);
  // Compares addresses, not contents: only with a shared object does the later write to the flag
  // reach the running scene.
  EXPECT_EQ(TutorialManager::Instance()->GameData.Get(), flag.get());
  EXPECT_NE(VibrationManager::Instance(), nullptr);
  EXPECT_NE(scene.FindFirst<InteractiveComponent>(), nullptr);

  auto& counter = Spawn<FirstNightCounter>("Counter");
  StepFrames(4, 0.5f);  // one dusk and one dawn
  EXPECT_EQ(counter.count, 1);
  flag->FirstStart = false;  // the tutorial has ended
  StepFrames(4, 0.5f);
  EXPECT_EQ(counter.count, 1);
  // Day 3 proves that the clock kept running through the second 4 x 0.5 s, so the unchanged count
  // comes from the cleared flag and not from a missing dusk.
  EXPECT_EQ(Game::Instance()->CurrentDay, 3);
}

}  // namespace
}  // namespace hg::test
