#include "platform/render/ShadowMap.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

namespace hg {

ShadowMap::ShadowMap(int size) : size_(size), used_(size) { Make(); }

int ShadowMap::SizeFor(Vec2 pixels) {
  // The map covers about the picture's width of ground; with each receiving
  // pixel filtered over four taps, a texel per pixel is as sharp as it shows.
  float longest = std::max(pixels.x, pixels.y) * 0.8f;
  // A longest side of 1000 pixels gives 800, rounded up to 4 steps, so 1024 texels.
  int steps = static_cast<int>(std::ceil(longest / 256.f));
  return std::clamp(steps * 256, 512, 2048);
}

void ShadowMap::Resize(int size) {
  // Changes even when the storage is kept: 1024 in a storage of 2048 makes Extent 0.5.
  used_ = size;
  if (size <= size_ && texture_) return;
  Free();
  size_ = size;
  Make();
}

void ShadowMap::Make() {
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size_, size_, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  // Depth only. glDrawBuffers is the form both desktop OpenGL and ES have.
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ShadowMap::~ShadowMap() { Free(); }

void ShadowMap::Free() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (texture_) glDeleteTextures(1, &texture_);
  fbo_ = texture_ = 0;
  complete_ = false;
}

void ShadowMap::BeginDepthPass() const {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, used_, used_);
  // The viewport does not limit glClear, so texels outside the side in use are cleared too.
  glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::BindTexture(int unit) const {
  glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
  glBindTexture(GL_TEXTURE_2D, texture_);
}

}  // namespace hg
