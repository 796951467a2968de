#pragma once
// The device's haptics facility: a short pulse and the standard vibration.
// Headless it records requests; the window host plays them on a device.
#include <vector>

namespace hg {

enum class HapticKind { ShortPulse, Standard, Light };

class Haptics {
 public:
  virtual ~Haptics() = default;
  /// Prepares the device; called once before the first request.
  virtual void Initialise() {}
  /// A 50-millisecond pulse.
  virtual void ShortPulse() = 0;
  /// The device's standard vibration; the device decides its length.
  virtual void Standard() = 0;
  /// A light tick, softer and shorter than the pulse (a refused tap).
  virtual void Light() = 0;
  /// The player's vibration setting: while off, the game asks for nothing.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on) { enabled_ = on; }

 private:
  bool enabled_ = true;
};

/// Records every request in order (headless runs and tests).
class RecordingHaptics final : public Haptics {
 public:
  void Initialise() override { ++initialised; }
  void ShortPulse() override { requests.push_back(HapticKind::ShortPulse); }
  void Standard() override { requests.push_back(HapticKind::Standard); }
  void Light() override { requests.push_back(HapticKind::Light); }
  int initialised = 0;
  std::vector<HapticKind> requests;
};

}  // namespace hg
