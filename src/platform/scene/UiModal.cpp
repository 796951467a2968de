/*
 * Finds the open modal and decides by ancestry whether an object belongs to it.
 */
#include "platform/scene/UiModal.h"

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace hg {

UiModal* UiModal::OpenIn(const Scene& scene) { return scene.FindFirst<UiModal>(); }

bool UiModal::Covers(const UiModal* modal, const SceneObject& o) {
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
