// Haptic requests reach the device facility one by one.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "interaction/VibrationManager.h"
#include "platform/scene/Haptics.h"
#include "support/SceneFixture.h"

namespace hg::test {
namespace {

// Runs the vibration manager against a recording device that logs initialisations and requests.
// The cases differ in when the device is registered with the scene and when the first request
// comes: in each the device is initialised once, before or at the first request it receives.
class VibrationManagerTest : public SceneFixture {
 protected:
  // Shared with the scene, so the test can still read the log after handing the device over.
  std::shared_ptr<RecordingHaptics> haptics = std::make_shared<RecordingHaptics>();
};

TEST_F(VibrationManagerTest, PreparesOnceAndPassesEachRequest) {
  scene.SetService<Haptics>(haptics);
  auto& vibration = Spawn<VibrationManager>("Vibration");
  StepFrames(3);
  EXPECT_EQ(haptics->initialised, 1);
  vibration.Vibrate(true);
  vibration.Vibrate(false);
  vibration.Vibrate(true);
  // True asks for a short pulse and false for the standard one; the repeated true is neither
  // merged nor dropped.
  EXPECT_EQ(haptics->requests,
            (std::vector<HapticKind>{HapticKind::ShortPulse, HapticKind::Standard, HapticKind::ShortPulse}));
  EXPECT_EQ(haptics->initialised, 1);
}

TEST_F(VibrationManagerTest, RequestBeforeTheFirstFrameFindsTheDevicePrepared) {
  scene.SetService<Haptics>(haptics);
  Spawn<VibrationManager>("Vibration");
  VibrationManager::Instance()->Vibrate(false);
  EXPECT_EQ(haptics->initialised, 1);
  StepFrames(1);
  // The first frame after an early request must not initialise the device a second time.
  EXPECT_EQ(haptics->initialised, 1);
  EXPECT_EQ(haptics->requests, std::vector<HapticKind>{HapticKind::Standard});
}

TEST_F(VibrationManagerTest, WithoutHapticsRequestsAreDroppedAndALaterDeviceIsPreparedAtItsFirstRequest) {
  auto& vibration = Spawn<VibrationManager>("Vibration");
  StepFrames(1);
  vibration.Vibrate(true);
  vibration.Vibrate(false);
  scene.SetService<Haptics>(haptics);
  // Registering the device does not prepare it; the next request does, and only that request is
  // logged.
  EXPECT_EQ(haptics->initialised, 0);
  EXPECT_TRUE(haptics->requests.empty()) << "requests made without a device are not replayed";
  vibration.Vibrate(false);
  EXPECT_EQ(haptics->initialised, 1);
  EXPECT_EQ(haptics->requests, std::vector<HapticKind>{HapticKind::Standard});
}

}  // namespace
}  // namespace hg::test
