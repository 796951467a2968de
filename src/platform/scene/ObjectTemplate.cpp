/*
 * Copies an authored tree into a scene in a fixed order: build, place the root, then awaken, so
 * creation steps already see the final placement.
 */
#include "platform/scene/ObjectTemplate.h"

#include <cassert>
#include <vector>

#include "platform/scene/ContentLibrary.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneTreeBuilder.h"
#include "platform/scene/TemplateTree.h"

namespace hg {

ObjectTemplate::ObjectTemplate(std::string name, std::string file, std::shared_ptr<const TemplateTree> tree,
                               std::weak_ptr<const ContentLibrary> library)
    : name_(std::move(name)), file_(std::move(file)), tree_(std::move(tree)), library_(std::move(library)) {
  assert(tree_ && "a template needs its authored tree");
}

SceneObject& ObjectTemplate::Instantiate(Scene& scene, Vec3 position, Quat rotation, SceneObject* parent) const {
  // Held for the whole call, so the library cannot be released while the copy is built or
  // awakened.
  auto lib = library_.lock();
  assert(lib && "ObjectTemplate::Instantiate after its content library was released");
  std::vector<std::string> errors;
  SceneObject* root = SceneTreeBuilder::BuildResolved(*lib, tree_->root, file_, "/root", scene, parent, true, errors);
  assert(root && errors.empty() && "templates are checked when content loads");
  for (const auto& e : errors) Log::Warning(e);
  root->Node().SetPosition(position);
  root->Node().SetRotation(rotation);
  // Runs Awake and OnEnable on active objects only; hidden ones get theirs when first shown.
  scene.Awaken(*root);
  return *root;
}

}  // namespace hg
