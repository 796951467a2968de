#pragma once
// A service the scene steps alongside its components (physics, navigation,
// tweens). Systems are owned by the scene and stepped in the order added.

namespace hg {

class Scene;

class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  /// One physics step of `dt` seconds, after the components' FixedUpdate.
  virtual void FixedStep(Scene& /*scene*/, float /*dt*/) {}
  /// Once per frame after the components' Update, before Routines resume;
  /// `dt` is the scaled frame time.
  virtual void FrameStep(Scene& /*scene*/, float /*dt*/) {}
};

}  // namespace hg
