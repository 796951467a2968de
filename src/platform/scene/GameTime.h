#pragma once
// The scene's clock: scaled game time, frame delta and time scale.

namespace hg {

struct GameTime {
  /// Scaled seconds since launch.
  double time = 0;
  /// Scaled duration of the current frame.
  float deltaTime = 0;
  /// Unscaled duration of the current frame.
  float unscaledDeltaTime = 0;
  /// 1 runs in real time, 0 stops game time, Routines and tweens.
  float timeScale = 1;
  /// Length of one physics step.
  float fixedDeltaTime = 0.02f;
  /// Frames stepped so far (0 before the first frame).
  long long frame = 0;
  /// Physics steps begun so far (the current one during its FixedUpdate).
  long long fixedStep = 0;
};

}  // namespace hg
