#pragma once
// Turns authored object trees (see ContentLibrary.h for the format) into
// scene objects: names, tags, transforms, components and their fields. The
// references the fields hold and the buttons' clicks are bound afterwards,
// in Resolve, once every object of the build exists.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/ContentReader.h"
#include "platform/scene/JsonValue.h"
#include "platform/scene/Math.h"

namespace hg {

class ContentLibrary;
class Scene;
class SceneObject;
class UiButton;

class SceneTreeBuilder {
 public:
  /// Builds into `scene` from content file `file`, naming records and
  /// templates of `library`. With `relative`, object paths in references
  /// start at the first object built (a template's root) instead of the
  /// scene. Problems go to `errors` as "<file>: <JSON path>: <problem>".
  SceneTreeBuilder(const ContentLibrary& library, Scene& scene, std::string file, bool relative,
                   std::vector<std::string>& errors)
      : lib_(library), scene_(scene), file_(std::move(file)), relative_(relative), errors_(errors) {}

  /// Builds object `j` (at JSON path `path`) and its children under `parent`
  /// (a root when null). Null when `j` is not an object; otherwise the object
  /// is made even when some of its members are faulty.
  SceneObject* Build(const JsonValue& j, const std::string& path, SceneObject* parent);
  /// Binds every reference and button click read since the builder began.
  void Resolve();
  /// Builds one tree (Build) and resolves it (Resolve) in a builder of its
  /// own: how templates are checked and copied. Null when `j` is no object.
  static SceneObject* BuildResolved(const ContentLibrary& library, const JsonValue& j, const std::string& file,
                                    const std::string& path, Scene& scene, SceneObject* parent, bool relative,
                                    std::vector<std::string>& errors);

 private:
  void Error(const std::string& path, const std::string& problem);
  bool ReadVec3(const JsonValue& v, const std::string& at, Vec3& out);
  SceneObject* FindObject(std::string_view path);
  void AddComponent(SceneObject& o, const JsonValue& j, const std::string& path);

  const ContentLibrary& lib_;
  Scene& scene_;
  std::string file_;
  bool relative_;
  std::vector<std::string>& errors_;
  SceneObject* root_ = nullptr;
  std::vector<ContentReader::PendingRef> refs_;
  std::vector<std::pair<UiButton*, std::string>> buttons_;
};

}  // namespace hg
