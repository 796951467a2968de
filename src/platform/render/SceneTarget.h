#pragma once
// An offscreen picture (RAII): colour and depth the 3D scene is drawn into
// when it is drawn smaller than the window, then stretched onto the
// window's framebuffer so the interface can be drawn over it sharp.
namespace hg {

class SceneTarget {
 public:
  SceneTarget() = default;
  ~SceneTarget();
  SceneTarget(const SceneTarget&) = delete;
  SceneTarget& operator=(const SceneTarget&) = delete;

  /// Binds the target for drawing at `width` x `height` pixels (made or
  /// remade at that size); needs a current GL context. False when the
  /// driver refuses the framebuffer (the caller draws to the window).
  bool Begin(int width, int height);
  /// Stretches the picture over the window's framebuffer of `width` x
  /// `height` pixels (filtered) and leaves that framebuffer bound.
  void Finish(int width, int height) const;
  /// Frees the GPU memory; the next Begin makes it again.
  void Release();

 private:
  unsigned fbo_ = 0, colour_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
  bool complete_ = false;
};

}  // namespace hg
