#pragma once
// The game's single entry point for device vibration: a short pulse for small
// events, the device's standard vibration for finished constructions.
#include "platform/scene/Singleton.h"

namespace hg {

class VibrationManager : public Singleton<VibrationManager> {
 public:
  /// One request to the scene's Haptics service: the 50 ms pulse when
  /// `shortVibration`, else the standard vibration. Nothing without a service.
  void Vibrate(bool shortVibration);
  /// A light tick (a refused tap); nothing without a service or with vibration off.
  void Tick();

  /// Prepares the haptics facility (once).
  void Start() override;

 private:
  void InitialiseOnce();

  bool initialised_ = false;
};

}  // namespace hg
