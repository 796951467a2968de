#pragma once
// The player's wish for less motion on screen, as a scene service: the
// camera's flights become cuts, and pulses and shakes stand still. A scene
// without the service moves fully.
namespace hg {

class Scene;

class MotionPreference {
 public:
  bool Reduced() const { return reduced_; }
  void SetReduced(bool on) { reduced_ = on; }
  /// True when `scene` carries the service and it asks for reduced motion.
  static bool ReducedIn(const Scene& scene);

 private:
  bool reduced_ = false;
};

}  // namespace hg
