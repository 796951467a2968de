#pragma once
// The depth texture the sun renders into (RAII), sampled with depth
// comparison for soft-edged shadows.
namespace hg {

class ShadowMap {
 public:
  /// A square map of `size` texels; needs a current GL context.
  explicit ShadowMap(int size);
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  int Size() const { return size_; }
  /// Binds the map's framebuffer and viewport for the depth pass.
  void BeginDepthPass() const;
  /// Binds the depth texture to texture unit `unit` for sampling.
  void BindTexture(int unit) const;
  bool Complete() const { return complete_; }

 private:
  int size_;
  unsigned fbo_ = 0, texture_ = 0;
  bool complete_ = false;
};

}  // namespace hg
