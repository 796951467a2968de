#pragma once
// A modal screen of the interface (the game's menu): while an object with a
// UiModal is active, game time is meant to stand (its owner sets the time
// scale to 0) and touch goes to the modal alone: every press counts as taken
// by the interface, so the world ignores it, and buttons outside the modal
// do not click. The window host draws the modal's content on top of
// everything (see UiModalLayer.h); its children are pages, each page's
// children are rows, top to bottom.
#include "platform/scene/Component.h"

namespace hg {

class Scene;
class SceneObject;

class UiModal : public Component {
 public:
  /// The open modal of `scene` (first in creation order), or nullptr.
  static UiModal* OpenIn(const Scene& scene);
  /// True when a modal is open in `o`'s scene and `o` is not part of it.
  static bool Blocks(const SceneObject& o);
  /// True when `o` is the object of `scene`'s open modal or below it.
  static bool Covers(const Scene& scene, const SceneObject& o) { return Covers(OpenIn(scene), o); }
  /// True when `o` is the object of `modal` (may be null: false) or below it.
  static bool Covers(const UiModal* modal, const SceneObject& o);
};

}  // namespace hg
