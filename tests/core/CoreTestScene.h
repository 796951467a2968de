#pragma once
// Builds small test scenes from scene JSON through the content loader, so
// the authored field names are exercised as content uses them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CoreContent.h"
#include "core/GameData.h"
#include "core/IGameDataHolder.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ContentLibrary.h"
#include "platform/scene/JsonValue.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TextLabel.h"

namespace hg::test {

/// Stands in for the tutorial manager: holds the scene's first-run record.
class FirstRunHolder : public Component, public IGameDataHolder {
 public:
  std::shared_ptr<GameData> Data = std::make_shared<GameData>();
  GameData* HeldGameData() const override { return Data.get(); }
};

/// The core types, TextLabel and the test holder, by their content names.
inline ComponentRegistry& CoreTestRegistry() {
  static ComponentRegistry registry = [] {
    ComponentRegistry r;
    RegisterCoreContent(r);
    r.Add<TextLabel>("TextLabel");
    r.Add<FirstRunHolder>("FirstRunHolder");
    return r;
  }();
  return registry;
}

/// Builds and awakens `json` (a scene document) into `scene`, with
/// "Type.field=value" overrides applied before the creation steps.
inline void BuildTestScene(Scene& scene, const std::string& json, const std::vector<std::string>& overrides = {},
                           const std::vector<std::shared_ptr<TuningAsset>>& records = {}) {
  auto library = ContentLibrary::Empty(CoreTestRegistry());
  for (const auto& r : records) library->AddTuning(r);
  auto result = library->BuildScene(JsonValue::parse(json), "test-scene", scene, overrides);
  ASSERT_TRUE(result.Ok()) << result.Error();
}

}  // namespace hg::test
