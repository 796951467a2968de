#pragma once
// Design-time content loaded from assets/: tuning records and object
// templates, checked as they load. Scenes are built from it by SceneLoader
// (trees by SceneTreeBuilder); the scene calls below are its doors.
//
// Files (JSON):
//   tuning/*.json     one record or an array of records:
//                     {"name": "PlayerData", "type": "PlayerData", "WoodStartCount": 10}
//   templates/*.json  {"name": "Citizen", "root": OBJECT}
//   a scene           {"objects": [OBJECT, ...]}
// OBJECT: {"name", "tag", "active", "position": [x,y,z], "rotation": [x,y,z]
//          (Euler degrees), "scale": [x,y,z], "components": [{"type": T, fields...}],
//          "children": [OBJECT, ...]}
// A reference field holds a string: an object path ("HUD/DayText"; inside a
// template, relative to its root), a tuning record's name or a template's name.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/ContentFile.h"
#include "platform/scene/JsonValueFwd.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/Result.h"
#include "platform/scene/TuningAsset.h"

namespace hg {

class ComponentRegistry;
class Scene;

class ContentLibrary : public std::enable_shared_from_this<ContentLibrary> {
 public:
  /// Loads every tuning record and template under `assetsDir`. Fails with
  /// messages naming the file, the JSON path and the problem.
  static Result<std::shared_ptr<ContentLibrary>> Load(const std::string& assetsDir,
                                                      const ComponentRegistry& registry);
  /// An empty library (tests add records and templates by hand).
  static std::shared_ptr<ContentLibrary> Empty(const ComponentRegistry& registry);

  std::shared_ptr<TuningAsset> FindTuning(std::string_view name) const;
  template <class T>
  std::shared_ptr<T> Tuning(std::string_view name) const {
    return std::dynamic_pointer_cast<T>(FindTuning(name));
  }
  std::shared_ptr<ObjectTemplate> FindTemplate(std::string_view name) const;
  void AddTuning(std::shared_ptr<TuningAsset> record);
  /// Adds a template from its JSON ({"name", "root"}); checks it like Load.
  Result<void> AddTemplate(const JsonValue& json, const std::string& file);
  /// Adds the tuning records of a parsed tuning file (one record or an array
  /// of them) named `file` in messages; checks them like Load. Records with a
  /// problem are still added, so later ones can name them.
  Result<void> AddTuningRecords(const JsonValue& doc, const std::string& file);
  const ComponentRegistry& Registry() const { return registry_; }
  const std::map<std::string, std::shared_ptr<TuningAsset>, std::less<>>& TuningRecords() const { return tuning_; }

  /// Builds the scene described by `file` into `scene`: objects, components,
  /// fields, references and button bindings, then applies `overrides`
  /// ("NAME.FIELD=VALUE") and only then runs the creation steps (SceneLoader).
  Result<void> LoadScene(const std::string& file, Scene& scene, const std::vector<std::string>& overrides = {}) const;
  /// As LoadScene, from an already parsed document.
  Result<void> BuildScene(const JsonValue& doc, const std::string& file, Scene& scene,
                          const std::vector<std::string>& overrides = {}) const;
  /// Applies one "NAME.FIELD=VALUE" override: NAME is a tuning record or the
  /// type of a component in `scene` (its first instance; ContentOverride).
  Result<void> ApplyOverride(std::string_view assignment, Scene& scene) const;

 private:
  explicit ContentLibrary(const ComponentRegistry& registry) : registry_(registry) {}

  const ComponentRegistry& registry_;
  std::map<std::string, std::shared_ptr<TuningAsset>, std::less<>> tuning_;
  std::map<std::string, std::shared_ptr<ObjectTemplate>, std::less<>> templates_;
};

}  // namespace hg
