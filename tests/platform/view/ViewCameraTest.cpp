#include "platform/view/ViewCamera.h"

#include <gtest/gtest.h>

#include "platform/core/Scene.h"

namespace hg {
namespace {

TEST(ViewCameraTest, MainPrefersTheActiveCameraTaggedMainCamera) {
  Scene scene;
  EXPECT_EQ(ViewCamera::Main(scene), nullptr);

  auto& minimap = scene.CreateObject("Minimap");
  auto& minimapCam = minimap.AddComponent<ViewCamera>();
  scene.Awaken(minimap);
  EXPECT_EQ(ViewCamera::Main(scene), &minimapCam);  // the only camera

  auto& hidden = scene.CreateObject("HiddenMain");
  hidden.SetTag("MainCamera");
  hidden.AddComponent<ViewCamera>();
  hidden.SetActive(false);
  auto& main = scene.CreateObject("Main");
  main.SetTag("MainCamera");
  auto& mainCam = main.AddComponent<ViewCamera>();
  scene.Awaken(hidden);
  scene.Awaken(main);
  EXPECT_EQ(ViewCamera::Main(scene), &mainCam);

  main.SetActive(false);
  EXPECT_EQ(ViewCamera::Main(scene), &minimapCam);
}

TEST(ViewCameraTest, RaysAndProjectionFollowTheNodesWorldPlacement) {
  Scene scene;
  auto& rig = scene.CreateObject("Rig");
  rig.Node().SetPosition({10, 0, 0});
  rig.Node().SetRotation(Quat::Euler(0, 90, 0));
  auto& camObject = scene.CreateObject("Camera", &rig);
  camObject.Node().SetLocalPosition({0, 8, -6});
  camObject.Node().SetLocalRotation(Quat::Euler(40, 0, 0));
  auto& cam = camObject.AddComponent<ViewCamera>();
  scene.Awaken(rig);
  cam.SetViewport({800, 600});

  Vec3 forward = camObject.Node().Forward();
  Ray r = cam.ScreenPointToRay({400, 300});
  EXPECT_NEAR((r.direction - forward).Length(), 0, 1e-5f);
  EXPECT_NEAR((r.origin - (camObject.Node().Position() + forward * cam.NearClip())).Length(), 0, 1e-5f);

  Vec3 s = cam.WorldToScreenPoint(camObject.Node().Position() + forward * 20);
  EXPECT_NEAR(s.x, 400, 1e-2f);
  EXPECT_NEAR(s.y, 300, 1e-2f);
  EXPECT_NEAR(s.z, 20, 1e-3f);
  EXPECT_FALSE(cam.IsOnScreen(camObject.Node().Position() - forward * 20));
}

}  // namespace
}  // namespace hg
