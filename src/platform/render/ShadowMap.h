#pragma once
// The depth texture the sun renders into (RAII), sampled with depth
// comparison for soft-edged shadows. Sixteen bits of depth are plenty for
// the sun's short orthographic range and halve the memory and the traffic.
#include "platform/scene/Math.h"

namespace hg {

class ShadowMap {
 public:
  /// A square map of `size` texels; needs a current GL context.
  explicit ShadowMap(int size);
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  int Size() const { return size_; }
  /// Remakes the map at `size` texels a side (nothing when it is that size).
  void Resize(int size);
  /// The side, in texels, that serves a picture of `pixels`: about as many
  /// texels across as the picture's longer side, in steps of 256, 512 to 2048.
  static int SizeFor(Vec2 pixels);
  /// Binds the map's framebuffer and viewport for the depth pass.
  void BeginDepthPass() const;
  /// Binds the depth texture to texture unit `unit` for sampling.
  void BindTexture(int unit) const;
  bool Complete() const { return complete_; }

 private:
  void Make();
  void Free();
  int size_;
  unsigned fbo_ = 0, texture_ = 0;
  bool complete_ = false;
};

}  // namespace hg
