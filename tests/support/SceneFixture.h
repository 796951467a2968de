#pragma once
// A headless host for tests: one scene stepped at exact frame times (never
// the wall clock), with console logging silenced; LogCapture still sees every
// line.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace hg::test {

/// One frame at 60 frames per second, in seconds.
inline constexpr float kFrame = 1.0f / 60.0f;

class SceneFixture : public ::testing::Test {
 protected:
  SceneFixture();

  /// Steps `frames` frames of `frameDt` unscaled seconds each.
  void StepFrames(int frames, float frameDt = kFrame);
  /// Steps the whole number of `frameDt` frames nearest to `seconds` of
  /// unscaled time.
  void StepSeconds(double seconds, float frameDt = kFrame);

  /// A new root object named `name` carrying one T built from `args`, with
  /// its creation steps run; returns the component.
  template <class T, class... A>
  T& Spawn(std::string name, A&&... args) {
    SceneObject& o = scene.CreateObject(std::move(name));
    T& c = o.AddComponent<T>(std::forward<A>(args)...);
    scene.Awaken(o);
    return c;
  }

  Scene scene;
};

}  // namespace hg::test
