/*
 * Turns vibration requests into pulses on the scene's Haptics service, which is looked up anew for
 * a request and prepared once before the first pulse.
 */
#include "interaction/VibrationManager.h"

#include "platform/scene/Haptics.h"
#include "platform/scene/Scene.h"

namespace hg {

void VibrationManager::Start() { InitialiseOnce(); }

void VibrationManager::Vibrate(bool shortVibration) {
  Haptics* haptics = GetScene().GetService<Haptics>();
  if (!haptics || !haptics->Enabled()) return;
  // A request before this manager's first frame still finds the device prepared.
  InitialiseOnce();
  if (shortVibration) {
    haptics->ShortPulse();
  } else {
    haptics->Standard();
  }
}

void VibrationManager::Tick() {
  Haptics* haptics = GetScene().GetService<Haptics>();
  if (!haptics || !haptics->Enabled()) return;
  InitialiseOnce();
  haptics->Light();
}

void VibrationManager::InitialiseOnce() {
  if (initialised_) return;
  Haptics* haptics = GetScene().GetService<Haptics>();
  // Leaves the flag clear when no service is found, so a later request tries the preparation
  // again.
  if (!haptics) return;
  haptics->Initialise();
  initialised_ = true;
}

}  // namespace hg
