#include <gtest/gtest.h>

#include "platform/scene/Scene.h"
#include "platform/render/PointerMapper.h"
#include "platform/render/UiHitMap.h"

namespace hg {
namespace {

using Action = PointerMapper::Action;
using Kind = PointerMapper::Action::Kind;
using Phase = PointerMapper::FingerPhase;

// A high-DPI window: 640 x 360 screen coordinates over 1280 x 720 pixels.
PointerMapper HiDpi() {
  PointerMapper m;
  m.SetWindow({640, 360}, {1280, 720});
  return m;
}

TEST(PointerMapperTest, MouseMapsToDrawablePixelsWithYUp) {
  PointerMapper m = HiDpi();
  EXPECT_EQ(m.MouseButton(1, true, {10, 20}), (Action{Kind::Press, {20, 680}}));
  EXPECT_TRUE(m.Held());
  EXPECT_EQ(m.MouseMotion({320, 180}), (Action{Kind::Move, {640, 360}}));
  EXPECT_EQ(m.MouseButton(1, false, {640, 360}), (Action{Kind::Release, {1280, 0}}));
  EXPECT_FALSE(m.Held());
  // Corners map onto the drawable's corners.
  EXPECT_EQ(m.ToPixels({0, 0}), (Vec2{0, 720}));
  EXPECT_EQ(m.ToPixels({640, 360}), (Vec2{1280, 0}));
}

TEST(PointerMapperTest, OnlyThePrimaryButtonPressesAndReleases) {
  PointerMapper m = HiDpi();
  EXPECT_FALSE(m.MouseButton(3, true, {10, 10}));
  EXPECT_FALSE(m.MouseButton(2, true, {10, 10}));
  EXPECT_FALSE(m.Held());
  EXPECT_FALSE(m.MouseButton(1, false, {10, 10}));  // a release without a press
  ASSERT_TRUE(m.MouseButton(1, true, {10, 10}));
  EXPECT_FALSE(m.MouseButton(3, false, {10, 10}));  // another button's release does not end it
  EXPECT_TRUE(m.Held());
}

TEST(PointerMapperTest, FirstFingerDrivesAndOthersAreIgnoredUntilItLifts) {
  PointerMapper m = HiDpi();
  EXPECT_EQ(m.Finger(Phase::Down, 7, {0.5f, 0.5f}), (Action{Kind::Press, {640, 360}}));
  EXPECT_FALSE(m.Finger(Phase::Down, 8, {0.1f, 0.1f}));
  EXPECT_FALSE(m.Finger(Phase::Motion, 8, {0.2f, 0.2f}));
  EXPECT_FALSE(m.Finger(Phase::Up, 8, {0.2f, 0.2f}));
  // The mouse neither presses nor moves the pointer while a finger holds it.
  EXPECT_FALSE(m.MouseButton(1, true, {5, 5}));
  EXPECT_FALSE(m.MouseMotion({5, 5}));
  EXPECT_EQ(m.Finger(Phase::Motion, 7, {0.25f, 0.75f}), (Action{Kind::Move, {320, 180}}));
  EXPECT_EQ(m.Finger(Phase::Up, 7, {0.25f, 0.75f}), (Action{Kind::Release, {320, 180}}));
  // Now another finger may drive.
  EXPECT_EQ(m.Finger(Phase::Down, 8, {0, 0}), (Action{Kind::Press, {0, 720}}));
}

TEST(PointerMapperTest, CancelReleasesWhereThePointerWasSoNothingSticks) {
  PointerMapper m = HiDpi();
  EXPECT_FALSE(m.Cancel());
  m.MouseButton(1, true, {100, 100});
  m.MouseMotion({110, 120});
  EXPECT_EQ(m.Cancel(), (Action{Kind::Release, {220, 480}}));
  EXPECT_FALSE(m.Held());
  EXPECT_FALSE(m.MouseButton(1, false, {110, 120}));  // the real release later is ignored
}

class UiHitMapTest : public ::testing::Test {
 protected:
  UiHitMapTest() {
    auto& a = scene.CreateObject("Upgrade");
    upgrade = &a.AddComponent<UiButton>();
    auto& b = scene.CreateObject("Close");
    close = &b.AddComponent<UiButton>();
    scene.Awaken(a);
    scene.Awaken(b);
  }
  // One frame's layout: a panel with two buttons on it.
  void DrawPanel() {
    hits.BeginFrame();
    hits.AddSurface({{100, 100}, {300, 200}});
    hits.AddButton({{120, 240}, {100, 40}}, *upgrade);
    hits.AddButton({{280, 240}, {100, 40}}, *close);
    hits.EndFrame();
  }
  Scene scene;
  UiButton* upgrade = nullptr;
  UiButton* close = nullptr;
  UiHitMap hits;
};

TEST_F(UiHitMapTest, PressAndReleaseOnTheSameButtonClicksIt) {
  DrawPanel();
  EXPECT_TRUE(hits.Press({150, 260}));
  EXPECT_EQ(hits.PressedButton(), upgrade);
  EXPECT_EQ(hits.Release({160, 250}), upgrade);
  EXPECT_EQ(hits.PressedButton(), nullptr);
}

TEST_F(UiHitMapTest, SlidingOffOrOntoAButtonDoesNotClick) {
  DrawPanel();
  ASSERT_TRUE(hits.Press({150, 260}));
  EXPECT_EQ(hits.Release({300, 260}), nullptr);  // released on the other button
  ASSERT_TRUE(hits.Press({150, 150}));           // on the panel, not a button
  EXPECT_EQ(hits.Release({150, 260}), nullptr);
  EXPECT_FALSE(hits.Press({20, 20}));  // outside: the world's press
  EXPECT_EQ(hits.Release({150, 260}), nullptr);
}

TEST_F(UiHitMapTest, PressesMeetWhatThePlayerSawLastFrame) {
  hits.BeginFrame();
  hits.AddButton({{0, 0}, {50, 50}}, *upgrade);
  // Not shown yet: the frame is still being drawn.
  EXPECT_FALSE(hits.Press({10, 10}));
  hits.EndFrame();
  EXPECT_TRUE(hits.Press({10, 10}));
  // A frame without the button hides it from the next presses.
  hits.BeginFrame();
  hits.EndFrame();
  EXPECT_FALSE(hits.Press({10, 10}));
}

TEST_F(UiHitMapTest, TopmostWinsAndDestroyedButtonsNeverClick) {
  hits.BeginFrame();
  hits.AddButton({{0, 0}, {100, 100}}, *upgrade);
  hits.AddButton({{50, 50}, {100, 100}}, *close);
  hits.EndFrame();
  EXPECT_EQ(hits.ButtonAt({75, 75}), close);
  EXPECT_EQ(hits.ButtonAt({25, 25}), upgrade);
  ASSERT_NE(hits.RectOf(*close), nullptr);
  EXPECT_EQ(hits.RectOf(*close)->min, (Vec2{50, 50}));
  ASSERT_TRUE(hits.Press({75, 75}));
  scene.DestroyImmediate(close->Object());
  EXPECT_EQ(hits.Release({75, 75}), nullptr);
}

}  // namespace
}  // namespace hg
