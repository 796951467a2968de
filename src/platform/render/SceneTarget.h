#pragma once
// An offscreen picture (RAII): colour and depth the 3D scene is drawn into
// when it is drawn smaller than the window, then stretched onto the
// window's framebuffer so the interface can be drawn over it sharp. The
// picture is drawn into the lower left corner of its storage: a change of
// scale costs no new storage (which would stall that frame) as long as the
// new picture fits, and the storage shrinks to the picture only once the
// picture has stayed much smaller than it for a while.
namespace hg {

class SceneTarget {
 public:
  SceneTarget() = default;
  ~SceneTarget();
  SceneTarget(const SceneTarget&) = delete;
  SceneTarget& operator=(const SceneTarget&) = delete;

  /// Binds the target for drawing a picture of `width` x `height` pixels
  /// in its lower left corner; needs a current GL context. Makes its
  /// storage, at exactly the picture's size, when the picture does not fit
  /// the storage it has, or when this is the 120th Begin in a row whose
  /// picture covers at most 70 % of the storage's area. False when the
  /// driver refuses the framebuffer (the caller draws to the window).
  bool Begin(int width, int height);
  /// Stretches the picture of the last Begin over the window's framebuffer
  /// of `width` x `height` pixels (filtered) and leaves that framebuffer bound.
  void Finish(int width, int height) const;
  /// Frees the GPU memory; the next Begin makes it again.
  void Release();
  /// Pixels of each side the storage holds (0 when released).
  int StorageWidth() const { return storageWidth_; }
  int StorageHeight() const { return storageHeight_; }

 private:
  unsigned fbo_ = 0, colour_ = 0, depth_ = 0;
  int storageWidth_ = 0, storageHeight_ = 0;
  int width_ = 0, height_ = 0;  // the picture in the corner
  int smallFrames_ = 0;         // Begins in a row with a picture much smaller than the storage
  bool complete_ = false;
};

}  // namespace hg
