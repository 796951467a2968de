/*
 * Looks up the scene's first UiModal afresh on each call and tells whether an object belongs to it
 * or is shut out by it.
 */
#include "platform/core/UiModal.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace hg {

UiModal* UiModal::OpenIn(const Scene& scene) { return scene.FindFirst<UiModal>(); }

bool UiModal::Covers(const Scene& scene, const SceneObject& o) {
  UiModal* modal = OpenIn(scene);
  if (!modal) return false;
  // Starts at the object itself, so the modal's own object counts as covered.
  for (const SceneObject* p = &o; p; p = p->Node().Parent()) {
    if (p == &modal->Object()) return true;
  }
  return false;
}

bool UiModal::Blocks(const SceneObject& o) {
  const Scene& scene = o.GetScene();
  return OpenIn(scene) && !Covers(scene, o);
}

}  // namespace hg
