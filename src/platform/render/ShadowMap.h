#pragma once
// The depth texture the sun renders into (RAII), sampled with depth
// comparison for soft-edged shadows. Sixteen bits of depth are plenty for
// the sun's short orthographic range and halve the memory and the traffic.
// The sun draws into the lower left square of the side in use; the storage
// only grows, so a smaller side (a picture drawn at a lower scale) costs no
// new texture in the middle of play.
#include "platform/scene/Math.h"

namespace hg {

class ShadowMap {
 public:
  /// A square map of `size` texels; needs a current GL context.
  explicit ShadowMap(int size);
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  /// The side in use, in texels.
  int Size() const { return used_; }
  /// The side of the texture's storage, at least Size().
  int StorageSize() const { return size_; }
  /// The share of the storage's side in use, (0, 1]: shadow lookups scale
  /// the sun's texture coordinates by it.
  float Extent() const { return static_cast<float>(used_) / static_cast<float>(size_); }
  /// Uses `size` texels a side, remaking the storage only when it is smaller.
  void Resize(int size);
  /// The side, in texels, that serves a picture of `pixels`: about as many
  /// texels across as the picture's longer side, in steps of 256, 512 to 2048.
  static int SizeFor(Vec2 pixels);
  /// Binds the map's framebuffer and the viewport of the side in use for
  /// the depth pass, and clears all of it (texels past the side in use
  /// read as lit).
  void BeginDepthPass() const;
  /// Binds the depth texture to texture unit `unit` for sampling.
  void BindTexture(int unit) const;
  bool Complete() const { return complete_; }

 private:
  void Make();
  void Free();
  int size_;
  int used_;
  unsigned fbo_ = 0, texture_ = 0;
  bool complete_ = false;
};

}  // namespace hg
