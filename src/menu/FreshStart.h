#pragma once
// Starting the village over, or from a kept save, as the session that runs
// the scene does it: the menu asks; between frames the session saves the
// village, keeps the save in the save history and loads the scene again.
namespace hg {

class FreshStart {
 public:
  virtual ~FreshStart() = default;
  /// Asks for a fresh start before the next frame.
  virtual void RequestFreshStart() = 0;
  /// Asks to make kept save `id` (a SaveHistory copy) the village before the
  /// next frame; the village as it is now is kept as "before restore" first.
  virtual void RequestRestore(int id) = 0;
};

}  // namespace hg
