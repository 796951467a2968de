#pragma once
// The 3D scene drawn smaller than the window (RAII): the picture is drawn
// into the window's own lower left corner, with the window's depth buffer,
// then copied into this target's colour storage and stretched from there
// over the whole window, so the interface can be drawn over it sharp. The
// target holds colour only: a scene drawn smaller costs the picture's
// pixels once, and not a second depth buffer beside the window's. A change
// of scale costs no new storage (which would stall that frame) as long as
// the new picture fits, and the storage shrinks to the picture only once
// the picture has stayed much smaller than it for a while.
namespace hg {

class SceneTarget {
 public:
  SceneTarget() = default;
  ~SceneTarget();
  SceneTarget(const SceneTarget&) = delete;
  SceneTarget& operator=(const SceneTarget&) = delete;

  /// Readies the target for a picture of `width` x `height` pixels and
  /// binds the window's framebuffer, into whose lower left corner the
  /// caller draws it; needs a current GL context. Makes its storage, at
  /// exactly the picture's size, when the picture does not fit the storage
  /// it has, or when this is the 120th Begin in a row whose picture covers
  /// at most 70 % of the storage's area. False when the driver refuses the
  /// storage (the caller draws at the window's size instead).
  bool Begin(int width, int height);
  /// Stretches the picture in the corner of the window's framebuffer of
  /// `width` x `height` pixels over all of it (filtered) and leaves that
  /// framebuffer bound.
  void Finish(int width, int height) const;
  /// Frees the GPU memory; the next Begin makes it again.
  void Release();
  /// Pixels of each side the storage holds (0 when released).
  int StorageWidth() const { return storageWidth_; }
  int StorageHeight() const { return storageHeight_; }

 private:
  unsigned fbo_ = 0, colour_ = 0;
  int storageWidth_ = 0, storageHeight_ = 0;
  int width_ = 0, height_ = 0;  // the picture in the corner
  int smallFrames_ = 0;         // Begins in a row with a picture much smaller than the storage
  bool complete_ = false;
};

}  // namespace hg
