#pragma once
// Handle of a playing tween or sequence. Copies watch the same tween; an
// empty handle reports an ended tween, and so does every handle once the
// scene (and its tween system) is gone.
#include <memory>

namespace hg {

struct TweenStatus;

class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::shared_ptr<TweenStatus> status) : status_(std::move(status)) {}

  /// True while the tween plays: not completed, not killed, and its target
  /// was alive at the last frame step.
  bool IsActive() const;
  /// True once it reached its end (its completion callback then ran, if its owner lived).
  bool IsComplete() const;
  /// Ends it where it is, without its completion callback; nothing if it already ended.
  void Kill();

 private:
  std::shared_ptr<TweenStatus> status_;
};

}  // namespace hg
