/*
 * Turns a scene document into awakened objects in stages. A document that is nested too deep or
 * has no object array fails at once. Problems found while building and resolving gather in one
 * list, which is checked before overrides apply and again before the roots awaken.
 */
#include "platform/scene/SceneLoader.h"

#include "platform/scene/ContentFile.h"
#include "platform/scene/ContentOverride.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneTreeBuilder.h"

namespace hg {

Result<void> SceneLoader::Build(const ContentLibrary& library, const JsonValue& doc, const std::string& file,
                                Scene& scene, const std::vector<std::string>& overrides) {
  if (auto r = CheckContentDepth(doc, file); !r) return r;
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
    return Fail(file + ": /objects: a scene needs an array of objects");
  }
  std::vector<std::string> errors;
  for (const auto& [key, value] : doc.items()) {
    if (key != "objects") errors.push_back(file + ": /" + key + ": unknown member");
  }
  SceneTreeBuilder builder(library, scene, file, false, errors);
  // Refs: a creation step may destroy a later root at once.
  std::vector<Ref<SceneObject>> roots;
  const JsonValue& objects = doc["objects"];
  for (size_t i = 0; i < objects.size(); ++i) {
    // The third object gets the path "/objects/2"; one that builds to null is left out of the
    // roots.
    if (SceneObject* o = builder.Build(objects[i], "/objects/" + std::to_string(i), nullptr)) roots.emplace_back(o);
  }
  // Waits until every tree is built, so that a reference can reach an object listed later.
  builder.Resolve();
  if (!errors.empty()) return JoinContentErrors(errors);
  for (const auto& o : overrides) {
    if (auto r = ContentOverride::Apply(o, library, scene); !r) errors.push_back(r.Error());
  }
  if (!errors.empty()) return JoinContentErrors(errors);
  for (const auto& root : roots) {
    if (root) scene.Awaken(*root);
  }
  return {};
}

}  // namespace hg
