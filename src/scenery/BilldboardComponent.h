#pragma once
// Keeps a world-space label facing the way the main camera looks.
#include <optional>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace hg {

class BilldboardComponent : public Component {
 public:
  void Start() override;
  /// Turns the node so its forward is the camera's forward (world up as up
  /// hint). The turn is worked out again only when the camera's turn, the
  /// parent's turn or the node's own has changed since; the node ends on the
  /// same rotation either way.
  void Update() override;

 private:
  void LookAtCamera();

  Ref<SceneObject> cam;  // the main camera's object, found before the first frame
  /// What the last turn was worked out from, and the local rotation it left.
  struct Turned {
    Quat camera, parent, local;
  };
  std::optional<Turned> last_;
};

}  // namespace hg
