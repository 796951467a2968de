#pragma once
// A designer's "--set NAME.FIELD=VALUE": one field of a tuning record or of
// a scene component changed after loading, before anything starts.
#include <string_view>

#include "platform/scene/Result.h"

namespace hg {

class ContentLibrary;
class Scene;

class ContentOverride {
 public:
  /// Applies "NAME.FIELD=VALUE": NAME is a tuning record of `library` or the
  /// type of a component in `scene` (its first instance); VALUE is JSON, a
  /// bare word a string. Fails with "--set <assignment>: <problem>".
  static Result<void> Apply(std::string_view assignment, const ContentLibrary& library, Scene& scene);
};

}  // namespace hg
