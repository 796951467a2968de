// Panning the view with a drag: the displacement of each frame, the clamp to
// the authored rectangle, and the interactivity switch that gates it.
#include <gtest/gtest.h>

#include <string>

#include "core/CoreContent.h"
#include "core/EventManager.h"
#include "interaction/CameraController.h"
#include "interaction/InteractionContent.h"
#include "interaction/InteractiveComponent.h"
#include "platform/scene/ContentLibrary.h"
#include "platform/scene/JsonValue.h"
#include "platform/view/Pointer.h"
#include "platform/view/ViewCamera.h"
#include "platform/view/ViewContent.h"
#include "support/SceneFixture.h"

namespace hg::test {
namespace {

constexpr float kDt = 0.02f;

// Speed 0.5 at 0.02 s frames: one pixel of drag moves the camera 0.01 units.
constexpr const char* kScene = R"({"objects": [
  {"name": "Hub", "components": [{"type": "EventManager"}]},
  {"name": "Camera", "tag": "MainCamera", "position": [1, 12, 2], "rotation": [50, 0, 0], "components": [
    {"type": "ViewCamera"},
    {"type": "InteractiveComponent"},
    {"type": "CameraController", "speed": 0.5, "xMin": -5, "xMax": 5, "zMin": -4, "zMax": 4,
     "startPosition": [0, 0, 0]}
  ]}
]})";

class CameraControllerTest : public SceneFixture {
 protected:
  void SetUp() override {
    RegisterCoreContent(registry);
    RegisterInteractionContent(registry);
    RegisterViewContent(registry);
    auto library = ContentLibrary::Empty(registry);
    auto r = library->BuildScene(JsonValue::parse(kScene), "camera-scene", scene);
    ASSERT_TRUE(r.Ok()) << r.Error();
    camera = scene.FindByPath("Camera");
    ASSERT_NE(camera, nullptr);
    StepFrames(1, kDt);  // starts
  }
  void TouchOn(bool on) { EventManager::Instance()->InteractiveChange(on); }
  Pointer& pointer() { return Pointer::Of(scene); }
  Vec3 Position() const { return camera->Node().Position(); }
  /// Press at `from` (one frame), then one frame for each further point.
  void Drag(Vec2 from, std::initializer_list<Vec2> path) {
    pointer().Press(from);
    StepFrames(1, kDt);
    for (Vec2 p : path) {
      pointer().Move(p);
      StepFrames(1, kDt);
    }
  }

  ComponentRegistry registry;
  SceneObject* camera = nullptr;
};

TEST_F(CameraControllerTest, OneHeldFrameMovesAgainstTheFingerByDeltaTimesSpeedTimesDt) {
  TouchOn(true);
  const Quat rotation = camera->Node().Rotation();
  pointer().Press({100, 100});
  StepFrames(1, kDt);
  EXPECT_EQ(Position(), Vec3(1, 12, 2)) << "the frame of the press never moves the camera";

  pointer().Move({110, 120});  // 10 px right, 20 px up
  StepFrames(1, kDt);
  EXPECT_NEAR(Position().x, 1 - 0.1f, 1e-5f);
  EXPECT_NEAR(Position().z, 2 - 0.2f, 1e-5f);
  EXPECT_EQ(Position().y, 12) << "height never changes";
  EXPECT_EQ(camera->Node().Rotation(), rotation) << "orientation never changes";

  // Held still: no delta, no move; the next move measures from the last position.
  StepFrames(3, kDt);
  pointer().Move({100, 120});
  StepFrames(1, kDt);
  EXPECT_NEAR(Position().x, 1.0f, 1e-5f);
  EXPECT_NEAR(Position().z, 1.8f, 1e-5f);

  // After the release nothing moves, and a new press starts a new drag.
  pointer().Release({100, 120});
  StepFrames(2, kDt);
  Drag({500, 500}, {{500, 490}});
  EXPECT_NEAR(Position().x, 1.0f, 1e-5f);
  EXPECT_NEAR(Position().z, 1.9f, 1e-5f);
}

struct ClampCase {
  const char* name;
  Vec2 to;        // finger position after a press at (500, 500)
  Vec3 expected;  // camera position after the drag
};

class CameraClampTest : public CameraControllerTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(CameraClampTest, DragPastABoundStopsExactlyOnIt) {
  TouchOn(true);
  Drag({500, 500}, {GetParam().to});
  EXPECT_EQ(Position(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, CameraClampTest,
    ::testing::Values(ClampCase{"BelowXMin", {1500, 500}, {-5, 12, 2}},   // x 1 - 10
                      ClampCase{"AboveXMax", {-500, 500}, {5, 12, 2}},    // x 1 + 10
                      ClampCase{"BelowZMin", {500, 1500}, {1, 12, -4}},   // z 2 - 10
                      ClampCase{"AboveZMax", {500, -500}, {1, 12, 4}},    // z 2 + 10
                      ClampCase{"Corner", {2000, -2000}, {-5, 12, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraControllerTest, IgnoresTouchWhileSwitchedOffAndJumpsFromTheLastRecordedPointAfter) {
  // Off from the start: press and drag do nothing, and nothing is recorded.
  Drag({100, 100}, {{150, 100}});
  EXPECT_EQ(Position(), Vec3(1, 12, 2));
  pointer().Release({150, 100});
  StepFrames(1, kDt);

  TouchOn(true);
  Drag({100, 100}, {{110, 100}});
  EXPECT_NEAR(Position().x, 0.9f, 1e-5f);
  TouchOn(false);
  pointer().Move({200, 100});
  StepFrames(2, kDt);
  EXPECT_NEAR(Position().x, 0.9f, 1e-5f);

  // Back on with the finger still down: the delta runs from (110, 100).
  TouchOn(true);
  pointer().Move({210, 100});
  StepFrames(1, kDt);
  EXPECT_NEAR(Position().x, 0.9f - 1.0f, 1e-5f);
}

TEST_F(CameraControllerTest, APressTakenByTheInterfaceIsNoDrag) {
  TouchOn(true);
  pointer().Press({100, 100}, /*takenByUi=*/true);
  StepFrames(1, kDt);
  pointer().Move({300, 300});
  StepFrames(1, kDt);
  EXPECT_EQ(Position(), Vec3(1, 12, 2));
}

TEST_F(CameraControllerTest, StartTakesTheCameraHeightIntoTheBoundsCentre) {
  auto* controller = camera->GetComponent<CameraController>();
  EXPECT_EQ(controller->StartPosition(), Vec3(0, 12, 0));
  EXPECT_EQ(controller->BoundsSize(), Vec3(10, 0, 8));
}

}  // namespace
}  // namespace hg::test

namespace hg::test {
namespace {

// On a phone held upright the view backs away to keep the village's width,
// so a pixel covers more ground: the drag moves the camera farther alike.
TEST_F(CameraControllerTest, ABackedAwayViewPansFartherPerPixel) {
  auto* cam = camera->GetComponent<ViewCamera>();
  cam->SetFieldOfView(73);
  cam->SetMinHorizontalFov(58);
  cam->SetViewport({720, 1280});
  const float factor = cam->Fit().distanceFactor;
  ASSERT_GT(factor, 1.05f);
  TouchOn(true);
  Drag({100, 100}, {{100, 110}});
  EXPECT_NEAR(Position().z, 2 - 0.1f * factor, 1e-4f);
}

}  // namespace
}  // namespace hg::test
