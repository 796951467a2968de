#pragma once
// Starting the village over, as the session that runs the scene does it: the
// menu asks; between frames the session saves the village, keeps the save in
// the save history and loads the scene again from nothing.
namespace hg {

class FreshStart {
 public:
  virtual ~FreshStart() = default;
  /// Asks for a fresh start before the next frame.
  virtual void RequestFreshStart() = 0;
};

}  // namespace hg
