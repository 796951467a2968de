#pragma once
// Small scenes for the sawmill, smithy, towers house and bank tests: the
// managers every house needs (hub, wallet, registry, vibration) and the
// house objects given as scene JSON, built through the content loader with
// the game's registry so authored field names and button bindings count.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Player.h"
#include "core/PlayerData.h"
#include "persistence/HouseData.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ContentLibrary.h"
#include "platform/scene/JsonValue.h"
#include "platform/scene/TextLabel.h"
#include "platform/scene/UiButton.h"
#include "support/SceneFixture.h"
#include "support/TestVillage.h"

namespace hg::test {

class HouseKindsScene : public SceneFixture {
 protected:
  /// One frame of a quarter second: a whole second is exactly four frames.
  static constexpr float kQuarter = 0.25f;

  /// Builds the managers plus `objects` (comma-separated OBJECT documents);
  /// `records` are the tuning records the objects name.
  void Build(const std::string& objects, const std::vector<std::shared_ptr<TuningAsset>>& records = {}) {
    auto library = ContentLibrary::Empty(GameRegistry());
    auto start = std::make_shared<PlayerData>();
    start->Name = "PlayerData";
    start->WoodStartCount = 0;
    start->MoneyStartCount = 0;
    library->AddTuning(start);
    for (const auto& r : records) library->AddTuning(r);
    const std::string doc = R"({"objects": [
      {"name": "Managers", "components": [{"type": "EventManager"}, {"type": "Player", "PlayerData": "PlayerData"},
                                          {"type": "EntitiesManager"}, {"type": "VibrationManager"}]},
      )" + objects + "]}";
    auto result = library->BuildScene(JsonValue::parse(doc), "houses-test", scene);
    ASSERT_TRUE(result.Ok()) << result.Error();
  }

  /// The first T on an active object (fails the test when there is none).
  template <class T>
  T& Get() {
    T* t = scene.FindFirst<T>();
    EXPECT_NE(t, nullptr);
    return *t;
  }
  /// The component T on the object at `path` (inactive objects too).
  template <class T>
  T& At(std::string_view path) {
    SceneObject* o = scene.FindByPath(path);
    EXPECT_NE(o, nullptr) << path;
    T* t = o ? o->GetComponent<T>() : nullptr;
    EXPECT_NE(t, nullptr) << path;
    return *t;
  }
  const std::string& Text(std::string_view path) { return At<TextLabel>(path).Text(); }
  Player& Wallet() { return Get<Player>(); }

  /// A saved record of a house at `level`.
  static std::shared_ptr<HouseData> Saved(std::string id, int level, bool built = true) {
    auto data = std::make_shared<HouseData>();
    data->Id = std::move(id);
    data->Level = level;
    data->WasBuilt = built;
    return data;
  }
  /// Steps whole seconds of quarter-second frames.
  void Seconds(int seconds) { StepFrames(4 * seconds, kQuarter); }
};

}  // namespace hg::test
