#pragma once
// Builds a scene file ({"objects": [OBJECT, ...]}, see ContentLibrary.h)
// into a scene: the trees, their references and button clicks, the
// designer's overrides, and only then the objects' creation steps.
#include <string>
#include <vector>

#include "platform/scene/JsonValue.h"
#include "platform/scene/Result.h"

namespace hg {

class ContentLibrary;
class Scene;

class SceneLoader {
 public:
  /// Builds scene document `doc` (named `file` in messages) into `scene`
  /// from `library`, then applies `overrides` ("NAME.FIELD=VALUE") and runs
  /// the creation steps. Fails with every problem, one a line, before any
  /// creation step runs.
  static Result<void> Build(const ContentLibrary& library, const JsonValue& doc, const std::string& file, Scene& scene,
                            const std::vector<std::string>& overrides);
};

}  // namespace hg
