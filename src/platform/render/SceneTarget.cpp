#include "platform/render/SceneTarget.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace hg {

SceneTarget::~SceneTarget() { Release(); }

void SceneTarget::Release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (colour_) glDeleteRenderbuffers(1, &colour_);
  fbo_ = colour_ = 0;
  storageWidth_ = storageHeight_ = width_ = height_ = 0;
  smallFrames_ = 0;
  complete_ = false;
}

namespace {
// Storage is made again for a smaller picture only once the picture has
// covered at most this share of it for this many frames in a row: a scale
// that settles lower gives its memory back (megabytes at 1920 x 1080), a
// scale still moving by a step or two keeps the storage it has, and the
// frame that makes it again (a few milliseconds) comes seldom.
constexpr double kTrimArea = 0.7;
constexpr int kTrimAfter = 120;
}  // namespace

bool SceneTarget::Begin(int width, int height) {
  const bool fits = fbo_ && width <= storageWidth_ && height <= storageHeight_;
  const bool small = fits && static_cast<double>(width) * height <=
                                 kTrimArea * static_cast<double>(storageWidth_) * storageHeight_;
  smallFrames_ = small ? smallFrames_ + 1 : 0;
  if (!fits || smallFrames_ >= kTrimAfter) {
    smallFrames_ = 0;
    Release();
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    storageWidth_ = width;
    storageHeight_ = height;
  }
  width_ = width;
  height_ = height;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return complete_;
}

void SceneTarget::Finish(int width, int height) const {
  // A framebuffer cannot be stretched onto itself: the picture goes to the
  // storage first, as it is.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  // The filtered stretch reads half a texel past the picture's last column
  // and row; where the storage goes on, they are copied there, so the
  // window's edges show the picture and not what lies beyond it.
  if (width_ < storageWidth_) {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    glBlitFramebuffer(width_ - 1, 0, width_, height_, width_, 0, width_ + 1, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  if (height_ < storageHeight_) {
    const int columns = std::min(width_ + 1, storageWidth_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    glBlitFramebuffer(0, height_ - 1, columns, height_, 0, height_, columns, height_ + 1, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
  }
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace hg
