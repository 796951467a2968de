/*
 * Binds the slot to the first component on an object that implements IColoured, or leaves it
 * empty.
 */
#include "scenery/ColouredRef.h"

#include "platform/scene/SceneObject.h"

namespace hg {

bool ColouredRef::BindObject(SceneObject* object) {
  Set(nullptr);
  if (!object) return false;
  for (const auto& c : object->Components()) {
    if (auto* coloured = dynamic_cast<IColoured*>(c.get())) {
      Set(coloured);
      return true;
    }
  }
  return false;
}

}  // namespace hg
