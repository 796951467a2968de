#pragma once
// Starting the village over, as the session that runs the scene does it: the
// menu asks, the session keeps the current save as a back-up and loads the
// scene again from nothing, between frames.
namespace hg {

class FreshStart {
 public:
  virtual ~FreshStart() = default;
  /// Asks for a fresh start before the next frame; the current scene ends
  /// without its quit save.
  virtual void RequestFreshStart() = 0;
};

}  // namespace hg
