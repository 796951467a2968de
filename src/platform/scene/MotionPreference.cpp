/*
 * Looks up a scene's motion setting afresh on each call.
 */
#include "platform/scene/MotionPreference.h"

#include "platform/scene/Scene.h"

namespace hg {

bool MotionPreference::ReducedIn(const Scene& scene) {
  const MotionPreference* motion = scene.GetService<MotionPreference>();
  // Null is tested first, since Reduced() needs an object.
  return motion && motion->Reduced();
}

}  // namespace hg
