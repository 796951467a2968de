/*
 * Turns a span of seconds into equal scene steps, rounded to the nearest count: 0.2 seconds at
 * 0.02 make 10 frames.
 */
#include "support/SceneFixture.h"

#include <cmath>

#include "platform/scene/Log.h"

namespace hg::test {

SceneFixture::SceneFixture() { Log::SetConsoleLevel(LogLevel::Warning, true); }

void SceneFixture::StepFrames(int frames, float frameDt) {
  for (int i = 0; i < frames; ++i) scene.Step(frameDt);
}

void SceneFixture::StepSeconds(double seconds, float frameDt) {
  StepFrames(static_cast<int>(std::llround(seconds / frameDt)), frameDt);
}

}  // namespace hg::test
