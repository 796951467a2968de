#pragma once
// The device's vibration through SDL2: a haptic device's rumble, or a game
// controller's rumble. On a machine with neither, requests do nothing (one
// information line at start says so).
#include "platform/scene/Haptics.h"

struct _SDL_Haptic;
struct _SDL_GameController;

namespace hg {

class SdlHaptics final : public Haptics {
 public:
  SdlHaptics() = default;
  ~SdlHaptics() override;
  SdlHaptics(const SdlHaptics&) = delete;
  SdlHaptics& operator=(const SdlHaptics&) = delete;

  /// Opens the first device that can rumble.
  void Initialise() override;
  void ShortPulse() override;
  void Standard() override;
  void Light() override;

 private:
  void Rumble(float strength, unsigned milliseconds);
  _SDL_Haptic* haptic_ = nullptr;
  _SDL_GameController* controller_ = nullptr;
  bool initialised_ = false;
};

}  // namespace hg
