/*
 * Checks model animation in stages: ModelPoser turns a hand-set BodyPose into group matrices and a
 * ModelMotion into instances, BodyPose::Of samples a trigger at a time, AnimationState blends from
 * one trigger to the next, and AnimationSource finds the component that supplies the trigger.
 * Times are plain arguments, so results don't depend on a clock. Angles are in degrees and
 * expected positions are worked out by hand.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "platform/scene/Animated.h"
#include "platform/scene/Scene.h"
#include "platform/render/AnimationSource.h"
#include "platform/render/AnimationState.h"
#include "platform/render/BodyPose.h"
#include "platform/render/CameraMatrices.h"
#include "platform/render/ModelPoser.h"

namespace hg {
namespace {

// The fourth coordinate of 1 makes the matrix's translation count; with 0 the point would only be
// turned and scaled.
glm::vec3 Apply(const glm::mat4& m, Vec3 p) { return glm::vec3(m * glm::vec4(p.x, p.y, p.z, 1)); }

TEST(ModelPoserTest, LimbSwingsAboutItsPivotAndForwardRaisePointsAhead) {
  BodyPose pose;
  pose.armR = 90;
  const Vec3 shoulder{0.32f, 1.35f, 0};
  glm::mat4 base = ModelMatrix({10, 0, 5}, Quat::Identity(), Vec3::One());
  glm::mat4 m = ModelPoser::GroupMatrix(base, pose, "armR", shoulder);
  // The shoulder stays where it is; the hand, hanging 0.6 below it, now
  // points 0.6 ahead (+z) at shoulder height.
  glm::vec3 s = Apply(m, shoulder);
  EXPECT_NEAR(s.x, 10.32f, 1e-4f);
  EXPECT_NEAR(s.y, 1.35f, 1e-4f);
  EXPECT_NEAR(s.z, 5, 1e-4f);
  // Traced: the hand's offset from the pivot, (0, -0.6, 0), turns by 90 degrees into (0, 0, 0.6),
  // and the base then adds 5 to z, giving 5.6.
  glm::vec3 hand = Apply(m, shoulder + Vec3{0, -0.6f, 0});
  EXPECT_NEAR(hand.y, 1.35f, 1e-4f);
  EXPECT_NEAR(hand.z, 5.6f, 1e-4f);
  // Other groups do not swing with the right arm.
  glm::vec3 other = Apply(ModelPoser::GroupMatrix(base, pose, "armL", shoulder), shoulder + Vec3{0, -0.6f, 0});
  EXPECT_NEAR(other.y, 0.75f, 1e-4f);
}

TEST(ModelPoserTest, LeanTipsTheHeadForwardAndBobLifts) {
  BodyPose pose;
  pose.lean = 30;
  pose.offset = {0, 0.1f, 0};
  // The lean gives z = 1.6 * sin 30 = 0.8 and y = 1.6 * cos 30 = 1.386. The bob is added upright,
  // for 1.486; leaning it along with the body would give 1.7 * cos 30 = 1.472 and fail.
  glm::vec3 head = Apply(ModelPoser::GroupMatrix(glm::mat4(1), pose, "", {}), {0, 1.6f, 0});
  EXPECT_GT(head.z, 0.7f);  // forward
  EXPECT_NEAR(head.y, 0.1f + 1.6f * std::cos(glm::radians(30.f)), 1e-4f);
}

TEST(ModelPoserTest, EffectsPlayOnceAndFade) {
  ModelMotion burst;
  burst.kind = ModelMotion::Kind::Burst;
  burst.count = 7;
  burst.duration = 1;
  auto start = ModelPoser::Instances(burst, glm::mat4(1), 0);
  ASSERT_EQ(start.size(), 7u);
  EXPECT_FLOAT_EQ(start[0].alpha, 1);
  auto mid = ModelPoser::Instances(burst, glm::mat4(1), 0.5f);
  EXPECT_FLOAT_EQ(mid[3].alpha, 0.5f);
  // Chips fly apart: no two in the same place.
  EXPECT_GT(glm::distance(glm::vec3(mid[0].base[3]), glm::vec3(mid[1].base[3])), 0.05f);
  // The end is exclusive: at an age equal to the duration nothing is drawn.
  EXPECT_TRUE(ModelPoser::Instances(burst, glm::mat4(1), 1.f).empty());

  ModelMotion expand;
  expand.kind = ModelMotion::Kind::Expand;
  expand.amount = 0.5f;
  expand.to = 2.5f;
  expand.duration = 2;
  auto half = ModelPoser::Instances(expand, glm::mat4(1), 1);
  ASSERT_EQ(half.size(), 1u);
  // Halfway through its 2 seconds the scale is 0.5 + (2.5 - 0.5) / 2 = 1.5, read from the x axis
  // of an otherwise identity matrix.
  EXPECT_NEAR(half[0].base[0][0], 1.5f, 1e-5f);
  EXPECT_TRUE(ModelPoser::Instances(expand, glm::mat4(1), 2.5f).empty());

  // Motions without an end keep drawing.
  ModelMotion bob;
  bob.kind = ModelMotion::Kind::Bob;
  EXPECT_EQ(ModelPoser::Instances(bob, glm::mat4(1), 100).size(), 1u);
}

TEST(BodyPoseTest, EachTriggerMovesWhatItShould) {
  // Sampled over a cycle: running swings the legs, cutting raises the arms
  // high, putting down bends the body; idle barely moves.
  auto range = [](const char* trigger, float BodyPose::*field) {
    // Inverted limits, so the first sample sets both. The 60 samples run from 0 to 2.95 seconds.
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 60; ++i) {
      float v = BodyPose::Of(trigger, static_cast<float>(i) * 0.05f).*field;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    return hi - lo;
  };
  EXPECT_GT(range("Run", &BodyPose::legR), 50);
  EXPECT_GT(range("Cut", &BodyPose::armR), 100);
  EXPECT_GT(range("Attack", &BodyPose::armR), 90);
  EXPECT_GT(range("Put", &BodyPose::lean), 30);
  EXPECT_LT(range("Idle", &BodyPose::armR), 8);
  EXPECT_LT(range("Unknown", &BodyPose::legR), 1);
}

TEST(AnimationStateTest, ChangesBlendFromTheOldPoseAndRepeatsRestart) {
  AnimationState a;
  a.Observe("Idle", 1, 10);
  BodyPose idle = a.PoseAt(10.5);
  a.Observe("Cut", 2, 10.5);
  // At the change the pose is still the old one, then it blends in.
  EXPECT_NEAR(a.PoseAt(10.5).armR, idle.armR, 1e-4f);
  float mid = a.PoseAt(10.5 + AnimationState::kBlendSeconds / 2).armR;
  float cut = BodyPose::Of("Cut", AnimationState::kBlendSeconds / 2).armR;
  // The old pose is held as it was at the change while the new one already plays, so halfway the
  // angle is the mean of the two.
  EXPECT_NEAR(mid, (idle.armR + cut) / 2, 1e-3f);
  EXPECT_NEAR(a.PoseAt(12).armR, BodyPose::Of("Cut", 1.5f).armR, 1e-4f);
  // The same trigger again (a new strike) starts its animation over.
  a.Observe("Cut", 2, 13);
  // Observing the same trigger with the same count changes nothing: the time still runs from 10.5,
  // so 14 is 3.5 seconds in. Below, count 3 restarts it at 14.
  EXPECT_NEAR(a.PoseAt(14).armR, BodyPose::Of("Cut", 3.5f).armR, 1e-4f);
  a.Observe("Cut", 3, 14);
  EXPECT_NEAR(a.PoseAt(15).armR, BodyPose::Of("Cut", 1).armR, 1e-4f);
}

TEST(AnimationStateTest, FirstTriggerShowsAtOnce) {
  AnimationState a;
  a.Observe("Run", 1, 3);
  EXPECT_NEAR(a.PoseAt(3.1).legR, BodyPose::Of("Run", 0.1f).legR, 1e-4f);
}

class InterfaceDriver : public Component, public Animated {
 public:
  std::string trigger = "Attack";
  int count = 4;
  const std::string& CurrentTrigger() const override { return trigger; }
  int TriggerCount() const override { return count; }
};

// Holds a trigger's name in an ordinary field without being Animated, so the search must pass it
// by.
class Plain : public Component {
 public:
  std::string text = "Run";
  void VisitFields(FieldVisitor& v) override { v.Field("text", text); }
};

TEST(AnimationSourceTest, FindsTheDriverUpTheChainAndFollowsIt) {
  Scene scene;
  auto& unit = scene.CreateObject("Unit");
  auto& skin = scene.CreateObject("Skin", &unit);
  auto& model = scene.CreateObject("Model", &skin);
  model.AddComponent<Plain>();
  scene.Awaken(unit);
  EXPECT_FALSE(AnimationSource::Find(model));

  // Sits on the model's parent, so Find has to climb from the model to reach it.
  auto& driver = skin.AddComponent<InterfaceDriver>();
  AnimationSource s = AnimationSource::Find(model);
  ASSERT_TRUE(s);
  EXPECT_EQ(s.Read()->trigger, "Attack");
  EXPECT_EQ(s.Read()->count, 4);
  driver.trigger = "Cut";
  driver.count = 5;
  EXPECT_EQ(s.Read()->trigger, "Cut");
  EXPECT_EQ(s.Read()->count, 5);

  // Once the driver's object is gone, nothing is read.
  scene.DestroyImmediate(unit);
  EXPECT_FALSE(s.Read());
}

TEST(AnimationSourceTest, ModelsWithoutADriverStayStill) {
  Scene scene;
  auto& house = scene.CreateObject("House");
  house.AddComponent<Plain>();
  scene.Awaken(house);
  AnimationSource s = AnimationSource::Find(house);
  EXPECT_FALSE(s);
  EXPECT_FALSE(s.Read());
}

}  // namespace
}  // namespace hg
